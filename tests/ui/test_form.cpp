// The form: every widget with its member name, text, font,
// size, colours and initial state; create_input and update_entry.

#include "tests/ui/window_fixture.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace korvane;
using namespace korvane::test;

namespace {

// Checks the form of a newly opened window: object names, texts, fonts, sizes, placing and drawn
// colours, then create_input, update_entry, the tool buttons without a PDF and the refusal of
// drops. The dark appearance is set once on the application, before the first window is built, and
// every test then works on a window of its own, which init opens and cleanup destroys. Tests reach
// widgets through form_of(w()) or, by object name, through named. The verify helpers use the
// QtTest macros, which on a failed check leave only the helper, so the calling test goes on with
// its next line.
void verify_font(const QWidget* widget, const char* family, int pixels, bool bold)
{
    const QFont font = widget->font();
    // QFont::family gives the family that was asked for, not the one the system matched, so this
    // holds on a machine without the font too.
    QCOMPARE(font.family(), QString::fromLatin1(family));
    // A font sized in points reports a pixel size of -1, so this also shows that the size was set
    // in pixels.
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
}

// The colour at a point of the widget as drawn.
QColor colour_at(QWidget* widget, QPoint point)
{
    // The point is in logical pixels while the grabbed image is in device pixels: at a ratio of 2
    // the point (10, 30) is read at (20, 60).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

void verify_colour(QWidget* widget, QPoint point, const char* expected)
{
    const QColor actual = colour_at(widget, point);
    // The message names the widget, the point and both colours, since a failure is reported at
    // this line whichever call caused it.
    QVERIFY2(actual == QColor(QString::fromLatin1(expected)),
             qPrintable(QStringLiteral("%1 at (%2, %3): %4, expected %5")
                            .arg(widget->objectName())
                            .arg(point.x())
                            .arg(point.y())
                            .arg(actual.name(), QString::fromLatin1(expected))));
}

} // namespace

class FormTest final : public QObject {
    Q_OBJECT

private:
    // Owned by this object and set only between init and cleanup. w() dereferences it unchecked,
    // so initTestCase must not call w().
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }

    // Finds a widget by type and object name at any depth below the window. Both must match, so a
    // widget of another type counts as missing. A miss ends the whole test program through qFatal,
    // which lets callers use the result without a null check.
    template <typename T>
    T* named(const char* name)
    {
        auto* widget = w().findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget named %s", name);
        return widget;
    }

private slots:
    void initTestCase() { apply_dark_appearance(*qApp); }

    void init()
    {
        fixture_ = new WindowFixture;
        fixture_->open();
    }

    void cleanup()
    {
        // QtTest runs cleanup after a failed test as well, so the window goes away even when a
        // check left the test early.
        delete fixture_;
        fixture_ = nullptr;
    }

    void members_are_found_by_their_object_names()
    {
        const QList<std::pair<const char*, QWidget*>> members = {
            {"card", form_of(w()).card},
            {"prof_frame", form_of(w()).prof_frame},
            {"prof_dropdown", form_of(w()).prof_dropdown},
            {"cols_frame", form_of(w()).cols_frame},
            {"left_col", form_of(w()).left_col},
            {"right_col", form_of(w()).right_col},
            {"file_frame", form_of(w()).file_frame},
            {"file_label", form_of(w()).file_label},
            {"calib_group", form_of(w()).calib_group},
            {"pg_input_frame", form_of(w()).pg_input_frame},
            {"calib_page_entry", form_of(w()).calib_page_entry},
            {"auto_btn", form_of(w()).auto_btn},
            {"prefix_frame", form_of(w()).prefix_frame},
            {"prefix_entry", form_of(w()).prefix_entry},
            {"noise_frame", form_of(w()).noise_frame},
            {"noise_entry", form_of(w()).noise_entry},
            {"tabs", form_of(w()).tabs},
            {"mouse_btn", form_of(w()).mouse_btn},
            {"preview_btn", form_of(w()).preview_btn},
            {"chk_area2", form_of(w()).chk_area2},
            {"run_btn", form_of(w()).run_btn},
            {"prog_bar", form_of(w()).prog_bar},
            {"log_text", form_of(w()).log_text},
            {"addr_min", form_of(w()).addr_min},
            {"a2_y_tol", form_of(w()).a2_y_tol},
        };
        // Tests and scripts find them by name alone: each name belongs to one widget.
        for (const auto& [name, member] : members) {
            // A null member is reported here by its name, before the comparison below uses it.
            QVERIFY2(member, name);
            // The search is recursive and takes any QWidget. A second widget with the name would
            // make the list longer, and a member whose object name differs would be absent from
            // it.
            QCOMPARE(w().findChildren<QWidget*>(QString::fromLatin1(name)), QList<QWidget*>{member});
        }
    }

    void card_and_profile_bar()
    {
        QVERIFY(form_of(w()).card->widgetResizable());
        // In the parent's coordinates the card spans x from 20 to 980 and y from 20 to 930.
        QCOMPARE(form_of(w()).card->geometry(), QRect(20, 20, 960, 910));
        auto* heading = named<QLabel>("heading_label");
        QCOMPARE(heading->text(), QStringLiteral("Korvane"));
        verify_font(heading, "Meiryo UI", 26, false);
        auto* label = named<QLabel>("prof_label");
        QCOMPARE(label->text(), QStringLiteral("⚙️ 読込設定:"));
        verify_font(label, "Meiryo UI", 13, true);
        verify_font(form_of(w()).prof_dropdown, "Meiryo UI", 13, true);
        QCOMPARE(form_of(w()).save_btn->text(), QStringLiteral("上書き保存"));
        QCOMPARE(form_of(w()).save_btn->width(), 80);
        QCOMPARE(form_of(w()).new_btn->text(), QStringLiteral("新規"));
        QCOMPARE(form_of(w()).new_btn->width(), 60);
        QCOMPARE(form_of(w()).delete_btn->text(), QStringLiteral("削除"));
        QCOMPARE(form_of(w()).delete_btn->width(), 60);
        // Left to right, the drop-down taking the spare width.
        QVERIFY(label->x() < form_of(w()).prof_dropdown->x());
        // x() counts from the parent's left edge, so these comparisons mean something only while
        // the widgets sit in one common frame.
        QVERIFY(form_of(w()).prof_dropdown->x() < form_of(w()).save_btn->x());
        QVERIFY(form_of(w()).save_btn->x() < form_of(w()).new_btn->x()
                && form_of(w()).new_btn->x() < form_of(w()).delete_btn->x());
        // The three buttons have fixed widths of 80, 60 and 60, together 200. A drop-down wider
        // than 400 has therefore been stretched over the rest of the bar.
        QVERIFY(form_of(w()).prof_dropdown->width() > 400);
    }

    void left_column_panels()
    {
        QCOMPARE(named<QLabel>("file_icon_label")->text(), QStringLiteral("📂"));
        verify_font(named<QLabel>("file_icon_label"), "Meiryo UI", 30, false);
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("PDFを選択、またはここにドロップ"));
        verify_font(form_of(w()).file_label, "Meiryo UI", 13, false);
        QCOMPARE(form_of(w()).browse_btn->text(), QStringLiteral("参照"));
        QCOMPARE(form_of(w()).browse_btn->size(), QSize(120, 35));
        QCOMPARE(named<QLabel>("pg_label")->text(), QStringLiteral("推測参照ページ:"));
        verify_font(named<QLabel>("pg_label"), "Meiryo UI", 11, false);
        QCOMPARE(form_of(w()).calib_page_entry->size(), QSize(50, 28));
        verify_font(form_of(w()).calib_page_entry, "Consolas", 12, true);
        // alignment() is a set of flags. The mask leaves out the vertical ones, so only the
        // horizontal centring is compared.
        QCOMPARE(form_of(w()).calib_page_entry->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(form_of(w()).auto_btn->text(), QStringLiteral("✨ 自動キャリブレーション (AI推測)"));
        verify_font(form_of(w()).auto_btn, "Meiryo UI", 14, true);
        QCOMPARE(form_of(w()).auto_btn->height(), 50);
        QCOMPARE(named<QLabel>("prefix_label")->text(), QStringLiteral("抽出デバイス (カンマ区切り)"));
        verify_font(named<QLabel>("prefix_label"), "Meiryo UI", 12, true);
        verify_font(form_of(w()).prefix_entry, "Consolas", 15, true);
        QCOMPARE(form_of(w()).prefix_entry->height(), 45);
        QCOMPARE(named<QLabel>("noise_label")->text(), QStringLiteral("ノイズ除去しきい値:"));
        QCOMPARE(named<QLabel>("percent_label")->text(), QStringLiteral("%"));
        QCOMPARE(form_of(w()).noise_entry->size(), QSize(50, 28));
        // Top to bottom, the right column beside them.
        QVERIFY(form_of(w()).file_frame->y() < form_of(w()).calib_group->y());
        QVERIFY(form_of(w()).calib_group->y() < form_of(w()).prefix_frame->y());
        // The gap between the columns is 20 pixels, with one pixel allowed for rounding: a left
        // column at 0 that is 450 wide needs the right one at 469 or beyond.
        QVERIFY(form_of(w()).left_col->x() + form_of(w()).left_col->width() + 20 <= form_of(w()).right_col->x() + 1);
        QCOMPARE(form_of(w()).left_col->width(), form_of(w()).right_col->width());
    }

    void right_column_tabs_and_inputs()
    {
        QCOMPARE(form_of(w()).tabs->count(), 2);
        QCOMPARE(form_of(w()).tabs->tabText(0), QStringLiteral("【列1】 メイン領域"));
        QCOMPARE(form_of(w()).tabs->tabText(1), QStringLiteral("【列2】 サブ領域"));
        QCOMPARE(form_of(w()).tabs->currentIndex(), 0);
        QCOMPARE(form_of(w()).mouse_btn->text(),
                 QStringLiteral("🖱️ マウスで領域を指定する (手動補正)"));
        verify_font(form_of(w()).mouse_btn, "Meiryo UI", 13, true);
        QCOMPARE(form_of(w()).mouse_btn->height(), 40);
        QCOMPARE(form_of(w()).preview_btn->text(), QStringLiteral("スキャン領域をスポットライト表示（プレビュー）"));
        verify_font(form_of(w()).preview_btn, "Meiryo UI", 12, true);
        QCOMPARE(form_of(w()).preview_btn->height(), 35);
        QCOMPARE(form_of(w()).chk_area2->text(), QStringLiteral("列2（サブ領域）をスキャンする"));
        verify_font(form_of(w()).chk_area2, "Meiryo UI", 12, true);
        QCOMPARE(form_of(w()).chk_area2->parentWidget(), form_of(w()).tabs->widget(1));

        // One row for each entry: the entry, its tab counted from 1, the object name of its grid
        // frame, its row and column there, and the label above it. a2_y_tol, for example, must be
        // in tab 2, in a2_y_grid at row 1, column 1. The rows for tab 2 repeat those for tab 1
        // with the a2 widgets.
        const QList<std::tuple<QLineEdit*, int, const char*, int, int, const char*>> inputs = {
            {form_of(w()).addr_min, 1, "a1_x_grid", 0, 0, "アドレス始"},
            {form_of(w()).addr_max, 1, "a1_x_grid", 0, 1, "アドレス終"},
            {form_of(w()).comm_min, 1, "a1_x_grid", 1, 0, "コメント始"},
            {form_of(w()).comm_max, 1, "a1_x_grid", 1, 1, "コメント終"},
            {form_of(w()).y_min, 1, "a1_y_grid", 0, 0, "上部カット"},
            {form_of(w()).y_max, 1, "a1_y_grid", 0, 1, "下部カット"},
            {form_of(w()).y_tol_up, 1, "a1_y_grid", 1, 0, "上方向探索 (px)"},
            {form_of(w()).y_tol, 1, "a1_y_grid", 1, 1, "下方向探索 (px)"},
            {form_of(w()).a2_addr_min, 2, "a2_x_grid", 0, 0, "アドレス始"},
            {form_of(w()).a2_addr_max, 2, "a2_x_grid", 0, 1, "アドレス終"},
            {form_of(w()).a2_comm_min, 2, "a2_x_grid", 1, 0, "コメント始"},
            {form_of(w()).a2_comm_max, 2, "a2_x_grid", 1, 1, "コメント終"},
            {form_of(w()).a2_y_min, 2, "a2_y_grid", 0, 0, "上部カット"},
            {form_of(w()).a2_y_max, 2, "a2_y_grid", 0, 1, "下部カット"},
            {form_of(w()).a2_y_tol_up, 2, "a2_y_grid", 1, 0, "上方向探索 (px)"},
            {form_of(w()).a2_y_tol, 2, "a2_y_grid", 1, 1, "下方向探索 (px)"},
        };
        for (const auto& [entry, tab, grid_name, row, column, label] : inputs) {
            auto* grid_frame = named<QFrame>(grid_name);
            // Tabs are counted from 1 in the table and from 0 in QTabWidget. isAncestorOf accepts
            // the frame at any depth below the page.
            QVERIFY(form_of(w()).tabs->widget(tab - 1)->isAncestorOf(grid_frame));
            auto* grid = qobject_cast<QGridLayout*>(grid_frame->layout());
            // Leaves the test when the frame has no grid layout, before the pointer is used below.
            QVERIFY(grid);
            QWidget* cell = grid->itemAtPosition(row, column)->widget();
            // The grid cell holds a small container, not the entry itself; label and entry share
            // it, so they move together.
            QCOMPARE(entry->parentWidget(), cell);
            // The labels are UTF-8 literals with Japanese text, so fromLatin1, which serves for
            // the ASCII names, would garble them.
            QCOMPARE(cell->findChild<QLabel*>()->text(), QString::fromUtf8(label));
            QCOMPARE(entry->height(), 30);
            verify_font(entry, "Consolas", 13, true);
            // The table reaches columns 0 and 1 of every grid, so both have stretch 1 and share
            // the width equally.
            QCOMPARE(grid->columnStretch(column), 1);
        }
        QCOMPARE(named<QLabel>("a1_x_label")->text(), QStringLiteral("X座標（横方向）"));
        QCOMPARE(named<QLabel>("a2_y_label")->text(), QStringLiteral("Y座標＆コメント探索範囲"));
        verify_font(named<QLabel>("a2_y_label"), "Meiryo UI", 11, true);
    }

    void run_button_progress_and_log()
    {
        QCOMPARE(form_of(w()).run_btn->text(), QStringLiteral("解析してExcel保存"));
        verify_font(form_of(w()).run_btn, "Meiryo UI", 18, true);
        QCOMPARE(form_of(w()).run_btn->height(), 60);
        QVERIFY(!form_of(w()).run_btn->isEnabled());
        QCOMPARE(form_of(w()).prog_bar->value(), 0);
        QCOMPARE(form_of(w()).prog_bar->height(), 10);
        QVERIFY(form_of(w()).log_text->isReadOnly());
        QCOMPARE(form_of(w()).log_text->height(), 120);
        verify_font(form_of(w()).log_text, "Consolas", 12, false);
        // One column, as on a screen that holds the whole card: the run button right below
        // the columns, the spare height below the log.
        const auto top = [this](const QWidget* widget) { return widget->mapTo(&w(), QPoint(0, 0)).y(); };
        // An exact distance of 30 pixels: columns that start at 100 and are 500 high need the
        // button at 630. Equality, not a lower bound, shows that no spare height ends up here.
        QCOMPARE(top(form_of(w()).run_btn), top(form_of(w()).cols_frame) + form_of(w()).cols_frame->height() + 5 + 25);
        QVERIFY(top(form_of(w()).run_btn) < top(form_of(w()).prog_bar));
        QVERIFY(top(form_of(w()).prog_bar) < top(form_of(w()).log_text));
        // The log must end at least 20 pixels above the bottom of the card, so the whole form is
        // visible without scrolling. It is a lower bound because the spare height lies in between.
        QVERIFY(top(form_of(w()).log_text) + form_of(w()).log_text->height() + 20
                <= top(form_of(w()).card) + form_of(w()).card->height());
    }

    void colours_as_drawn()
    {
        // The card starts at (20, 20), so this point lies in the strip of window around it.
        verify_colour(&w(), {5, 5}, "#000000");
        verify_colour(form_of(w()).card->viewport(), {30, 30}, "#111111");
        verify_colour(form_of(w()).file_frame, {10, 40}, "#0a0a0a");
        verify_colour(form_of(w()).right_col, {5, form_of(w()).right_col->height() / 2}, "#0a0a0a");
        // The enabled run button; the disabled one's look is in test_form_states.
        w().set_run_under_way(false);
        // The points for the large buttons are at half their height (60, 50 and 40 pixels) and 10
        // pixels from the left edge, where the fill shows and not the text. A change of height or
        // text alignment may call for new points.
        verify_colour(form_of(w()).run_btn, {10, 30}, "#fafafa");
        verify_colour(form_of(w()).auto_btn, {10, 25}, "#7c3aed");
        verify_colour(form_of(w()).mouse_btn, {10, 20}, "#047857");
        verify_colour(form_of(w()).save_btn, {6, 14}, "#047857");
        verify_colour(form_of(w()).new_btn, {6, 14}, "#2563eb");
        verify_colour(form_of(w()).delete_btn, {6, 14}, "#dc2626");
        verify_colour(form_of(w()).browse_btn, {10, 17}, "#27272a");
        verify_colour(form_of(w()).prefix_entry, {10, 22}, "#000000");
        // Column 0 is the border and column 10 the field inside it, so the two checks on this
        // entry tell border and background apart. The log is checked in the same way.
        verify_colour(form_of(w()).prefix_entry, {0, 22}, "#71717a");
        verify_colour(form_of(w()).log_text, {0, 60}, "#71717a");
        verify_colour(form_of(w()).log_text, {8, 100}, "#000000");
        verify_colour(form_of(w()).preview_btn, {0, 17}, "#3b82f6");
        // The field and the part with the arrow at the right end have different colours. Row 3 is
        // above the text in both.
        verify_colour(form_of(w()).prof_dropdown, {20, 3}, "#27272a");
        verify_colour(form_of(w()).prof_dropdown, {form_of(w()).prof_dropdown->width() - 10, 3}, "#3f3f46");
        QTabBar* tab_bar = form_of(w()).tabs->findChild<QTabBar*>();
        // tabRect is in the tab bar's own coordinates, as is the grabbed picture. Tab 0 is current
        // in a new window, so it has the colour of the selected tab and tab 1 the other one.
        verify_colour(tab_bar, tab_bar->tabRect(0).topLeft() + QPoint(8, 3), "#2563eb");
        verify_colour(tab_bar, tab_bar->tabRect(1).topLeft() + QPoint(8, 3), "#27272a");
        verify_colour(form_of(w()).prog_bar, {20, 5}, "#000000");
        // The same point shows the empty groove at value 0 and the filled part at 100.
        form_of(w()).prog_bar->setValue(100);
        verify_colour(form_of(w()).prog_bar, {20, 5}, "#fafafa");
    }

    void text_colours()
    {
        // Drawn text is blended with its background at the edges, so text colours are read from
        // the palette and not from pixels.
        QCOMPARE(form_of(w()).file_label->palette().color(QPalette::WindowText), QColor(QStringLiteral("#A1A1AA")));
        QCOMPARE(named<QLabel>("heading_label")->palette().color(QPalette::WindowText),
                 QColor(QStringLiteral("#FAFAFA")));
        QCOMPARE(named<QLabel>("prefix_label")->palette().color(QPalette::WindowText),
                 QColor(QStringLiteral("#FFFFFF")));
        QCOMPARE(form_of(w()).chk_area2->palette().color(QPalette::WindowText), QColor(QStringLiteral("#10B981")));
        QCOMPARE(form_of(w()).log_text->palette().color(QPalette::Text), QColor(QStringLiteral("#FFFFFF")));
        QCOMPARE(form_of(w()).prefix_entry->palette().color(QPalette::Text), QColor(QStringLiteral("#FFFFFF")));
        QCOMPARE(form_of(w()).preview_btn->palette().color(QPalette::ButtonText), QColor(QStringLiteral("#3B82F6")));
        // The run button is disabled in a new window, and a plain lookup would then use the
        // disabled colours. Naming the Active group asks for those of the enabled button.
        QCOMPARE(form_of(w()).run_btn->palette().color(QPalette::Active, QPalette::ButtonText),
                 QColor(QStringLiteral("#000000")));
    }

    void create_input_builds_a_labelled_entry_in_the_grid_cell()
    {
        // The tab page becomes the parent, so the frame and all that is built in it are destroyed
        // with the window.
        auto* grid_frame = new QFrame(form_of(w()).tabs->widget(0));
        // A layout constructed with a widget installs itself there and belongs to it, which is why
        // the pointer is not kept.
        new QGridLayout(grid_frame);
        // Row 2, column 1 of an empty grid: the cells before it need not be filled.
        QLineEdit* entry = w().create_input(grid_frame, QStringLiteral("テスト"), QStringLiteral("42"), 2, 1);
        auto* grid = static_cast<QGridLayout*>(grid_frame->layout());
        QCOMPARE(grid->itemAtPosition(2, 1)->widget(), entry->parentWidget());
        QCOMPARE(grid->columnStretch(1), 1);
        QCOMPARE(entry->text(), QStringLiteral("42"));
        QCOMPARE(entry->parentWidget()->findChild<QLabel*>()->text(), QStringLiteral("テスト"));
        verify_font(entry->parentWidget()->findChild<QLabel*>(), "Meiryo UI", 11, false);
        QCOMPARE(entry->height(), 30);
        QCOMPARE(entry->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // These are the margins of the cell widget itself; those of its layout are a separate
        // setting.
        QCOMPARE(entry->parentWidget()->contentsMargins(), QMargins(10, 2, 10, 2));
    }

    void update_entry_replaces_the_whole_text()
    {
        // The old text is longer than the new one, so any characters left over from it would show.
        type_into(form_of(w()).addr_min, QStringLiteral("12345"));
        // A full-width digit has to come through as typed, not turned into an ASCII 7.
        Korvane::update_entry(form_of(w()).addr_min, QStringLiteral("７"));
        QCOMPARE(form_of(w()).addr_min->text(), QStringLiteral("７"));
        Korvane::update_entry(form_of(w()).addr_min, 341LL);
        QCOMPARE(form_of(w()).addr_min->text(), QStringLiteral("341"));
        Korvane::update_entry(form_of(w()).addr_min, -5LL);
        QCOMPARE(form_of(w()).addr_min->text(), QStringLiteral("-5"));
        Korvane::update_entry(form_of(w()).addr_min, QString());
        // QString treats null and empty as equal, so this asks only that no text is left.
        QCOMPARE(form_of(w()).addr_min->text(), QString());
    }

    void tool_buttons_without_a_pdf_warn_alike()
    {
        const QString panel = form_of(w()).log_text->toPlainText();
        for (QPushButton* button : {form_of(w()).auto_btn, form_of(w()).mouse_btn, form_of(w()).preview_btn})
            QTest::mouseClick(button, Qt::LeftButton);
        const DialogCall warning{QStringLiteral("warning"), QStringLiteral("警告"),
                                 QStringLiteral("先にPDFを選択してください。")};
        // Comparing the whole list shows one warning for each click and no other dialog in
        // between.
        QCOMPARE(fixture_->dialogs().calls, (QList<DialogCall>{warning, warning, warning}));
        QVERIFY(fixture_->files().isEmpty());
        // The run button stays disabled without a PDF, so its command never runs.
        QVERIFY(!form_of(w()).run_btn->isEnabled());
        // The log may have grown, but what it held before the clicks must still stand at its
        // start.
        QVERIFY(form_of(w()).log_text->toPlainText().startsWith(panel));
    }

    void drops_on_entries_and_the_log_reach_the_window()
    {
        // Qt hands a drag to the nearest widget, going up through the parents, that accepts drops.
        // Line and text edits accept them by default and would keep a dropped file from the
        // window. The log's viewport is listed too, because it lies on top of the log and gets the
        // drag first.
        for (QWidget* widget : std::initializer_list<QWidget*>{form_of(w()).prefix_entry, form_of(w()).addr_min,
                                                               form_of(w()).calib_page_entry, form_of(w()).log_text,
                                                               form_of(w()).log_text->viewport()})
            QVERIFY2(!widget->acceptDrops(), qPrintable(widget->objectName()));
    }
};

// QTEST_MAIN creates the application object, which initTestCase needs, and runs the private slots
// in the order of their declaration. The moc output is included below because the class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(FormTest)
#include "test_form.moc"
