// What the form shows of its state: Tab moves through the form from top to bottom and
// left to right, every widget it reaches shows that it has focus, and a disabled run
// button plainly looks disabled.

#include "tests/ui/window_fixture.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// The stops of one area tab, between the tab bar and the tool buttons.
QStringList area_stops(const QString& prefix)
{
    QStringList stops;
    for (const char* name : {"addr_min", "addr_max", "comm_min", "comm_max", "y_min", "y_max", "y_tol_up", "y_tol"})
        stops << prefix + QLatin1String(name);
    return stops;
}

QStringList expected_stops(int tab)
{
    QStringList stops{"prof_dropdown",    "save_btn", "new_btn",      "delete_btn",  "browse_btn",
                      "calib_page_entry", "auto_btn", "prefix_entry", "noise_entry", "qt_tabwidget_tabbar"};
    stops << (tab == 0 ? area_stops(QString()) : QStringList{"chk_area2"} + area_stops(QStringLiteral("a2_")));
    stops << QStringList{"mouse_btn", "preview_btn", "run_btn", "log_text"};
    return stops;
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels that differ clearly (not by anti-aliasing) between two pictures of a widget.
int changed_pixels(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 96)
                ++changed;
        }
    return changed;
}

} // namespace

class FormStatesTest final : public QObject {
    Q_OBJECT

private:
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }

    // The names of the widgets that Tab reaches, starting at the profile drop-down,
    // until it comes round to it again.
    QStringList tab_stops()
    {
        form_of(w()).prof_dropdown->setFocus(Qt::TabFocusReason);
        QStringList stops{form_of(w()).prof_dropdown->objectName()};
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == form_of(w()).prof_dropdown)
                break;
            stops << QApplication::focusWidget()->objectName();
        }
        return stops;
    }

private slots:
    void initTestCase() { apply_dark_appearance(*qApp); }

    void init()
    {
        fixture_ = new WindowFixture;
        fixture_->open();
        // Focus is drawn only in the active window.
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        w().set_run_under_way(false); // a file chosen: the run button takes focus too
    }

    void cleanup()
    {
        delete fixture_;
        fixture_ = nullptr;
    }

    void tab_follows_the_form_top_to_bottom_and_left_to_right()
    {
        QCOMPARE(tab_stops(), expected_stops(0));
        form_of(w()).tabs->setCurrentIndex(1);
        QCOMPARE(tab_stops(), expected_stops(1));
        QCOMPARE(form_of(w()).card->focusPolicy(), Qt::NoFocus);
    }

    void every_tab_stop_shows_that_it_has_focus()
    {
        for (int tab : {0, 1}) {
            form_of(w()).tabs->setCurrentIndex(tab);
            const QStringList stops = expected_stops(tab);
            for (qsizetype i = 0; i < stops.size(); ++i) {
                auto* widget = w().findChild<QWidget*>(stops[i]);
                QVERIFY2(widget, qPrintable(stops[i]));
                auto* elsewhere = w().findChild<QWidget*>(stops[i == 0 ? 1 : i - 1]);
                elsewhere->setFocus(Qt::TabFocusReason);
                const QImage without = widget->grab().toImage();
                widget->setFocus(Qt::TabFocusReason);
                QVERIFY(widget->hasFocus());
                const QImage with = widget->grab().toImage();
                // A ring or border of two pixels round even the smallest entry.
                const int changed = changed_pixels(without, with);
                QVERIFY2(changed >= 150, qPrintable(QStringLiteral("%1: %2 pixels change").arg(stops[i]).arg(changed)));
            }
        }
    }

    void disabled_run_button_plainly_looks_disabled()
    {
        QPushButton* run = form_of(w()).run_btn;
        const QPoint fill_point(10, run->height() / 2); // left of the centred text
        const QImage enabled = run->grab().toImage();
        w().set_run_under_way(true);
        QVERIFY(!run->isEnabled());
        const QImage disabled = run->grab().toImage();

        const QColor enabled_fill = enabled.pixelColor(fill_point);
        const QColor disabled_fill = disabled.pixelColor(fill_point);
        QCOMPARE(enabled_fill, QColor(QStringLiteral("#FAFAFA")));
        // Not a shade of the enabled button but a different surface.
        QVERIFY2(contrast(enabled_fill, disabled_fill) >= 4.5,
                 qPrintable(QStringLiteral("fills %1 and %2").arg(enabled_fill.name(), disabled_fill.name())));
        // Its text is still readable: the strongest text pixel against the fill.
        double text_contrast = 0;
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = disabled.width() / 4; x < disabled.width() * 3 / 4; ++x)
                text_contrast = std::max(text_contrast, contrast(disabled.pixelColor(x, y), disabled_fill));
        QVERIFY2(text_contrast >= 4.5, qPrintable(QString::number(text_contrast)));
        // Its edge is drawn: a dash of the top border differs from the fill.
        bool edge = false;
        for (int x = 12; x < disabled.width() - 12; ++x)
            edge = edge || contrast(disabled.pixelColor(x, 0), disabled_fill) >= 1.5;
        QVERIFY(edge);
    }
};

QTEST_MAIN(FormStatesTest)
#include "test_form_states.moc"
