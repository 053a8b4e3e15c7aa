// Qt's own texts in Japanese: the real question box of 削除, as the program shows it
// after installing Qt's translation the way start-up does.

#include "tests/ui/window_fixture.h"
#include "ui/qt_translation.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace korvane;
using namespace korvane::test;

namespace {

// What a message box showed before it was answered.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QString default_button;
};

} // namespace

class QtTranslationTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No copy beside this test program: Qt's installed translation is the one found.
        QVERIFY(install_qt_translation(*QCoreApplication::instance(), QTemporaryDir().path().toStdU16String()));
    }

    void the_delete_question_shows_japanese_buttons()
    {
        QTemporaryDir dir;
        const std::filesystem::path program_dir(dir.path().toStdU16String());
        std::ofstream(program_dir / "korvane_settings.json", std::ios::binary)
            << settings_with({{"A", record_with({})}, {"B", record_with({})}}, "B").dump(4);
        StdoutCapture quiet;
        Korvane window(program_dir, std::make_unique<QtDialogs>());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The box is modal: a timer reads it and answers いいえ from inside its loop.
        std::optional<SeenBox> seen;
        QTimer answer;
        connect(&answer, &QTimer::timeout, &window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || seen)
                return;
            seen = SeenBox{box->windowTitle(), box->text(), {}, box->defaultButton()->text()};
            for (const QAbstractButton* button : box->buttons())
                seen->buttons.append(button->text());
            box->button(QMessageBox::No)->click();
        });
        answer.start(20);
        QTest::mouseClick(form_of(window).delete_btn, Qt::LeftButton);
        answer.stop();

        QVERIFY(seen);
        QCOMPARE(seen->title, QStringLiteral("確認"));
        QCOMPARE(seen->text, QStringLiteral("プロファイル「B」を削除しますか？"));
        // Enter pressed out of habit keeps the profile.
        QVERIFY2(seen->default_button.startsWith(QStringLiteral("いいえ")), qPrintable(seen->default_button));
        QCOMPARE(seen->buttons.size(), 2);
        seen->buttons.sort();
        QVERIFY2(seen->buttons[0].startsWith(QStringLiteral("いいえ")), qPrintable(seen->buttons.join(u',')));
        QVERIFY2(seen->buttons[1].startsWith(QStringLiteral("はい")), qPrintable(seen->buttons.join(u',')));
        // Answered no: both profiles are still there.
        QCOMPARE(form_of(window).prof_dropdown->count(), 2);
    }
};

QTEST_MAIN(QtTranslationTest)
#include "test_qt_translation.moc"
