// The Orders example with its script, started through the engine and used like a newcomer
// would: the greeting, the check before a save, the total with VAT, the phone key filter and
// the handler the script assigns itself.
#include "ScriptProject.h"

#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbLabel.h"
#include "db/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace quorix;
using namespace quorix::test;

namespace {

// Fixture that copies the Orders example into the test engine, starts it, and hands each modal
// form to the test's own onModal while that form is open.
class OrdersExampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString from = QStringLiteral(QUORIX_EXAMPLES_DIR "/orders/");
        // The script keeps its Script/ subfolder in the name given to writeFile, so it lands where
        // the project expects it.
        for (const QString name : {"forms.xml", "tables.ini", "sample.sql", "Script/script.pas"}) {
            QFile f(from + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(from + name);
            p.t.writeFile(name, f.readAll());
        }
        // Each modal form is shown and waited on until active, so the simulated keys and clicks
        // reach it; the test's hook then drives it, and 1 is returned as the modal result once the
        // hook is done.
        p.t.dialogs().onModal = [this](QObject *window) {
            auto *form = static_cast<TAForm *>(window);
            form->show();
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << qPrintable(window->objectName());
            if (onModal)
                onModal(form);
            return 1;
        };
        ASSERT_EQ(p.start(), InitOutcome::Ready);
        ASSERT_TRUE(p.host().ran());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.main()));
        // Only messages marked plain may appear while the project starts; any other box recorded
        // then fails the setup and is printed with its caption.
        for (const auto &m : p.t.dialogs().messages)
            ASSERT_TRUE(m.plain) << "a box at start: " << qPrintable(m.caption + ": " + m.text);
    }

    int orders()
    {
        auto result = p.t.engine().database().sqlite().query("SELECT COUNT(*) FROM orders");
        // -1 when the query fails or yields no row, so a broken table shows up as a count
        // mismatch.
        return result && (*result)->next() ? (*result)->text(0).toInt() : -1;
    }
    template<typename T>
    T *control(const char *form, const char *name)
    {
        // A missing control is reported as form.name without stopping the test.
        T *c = p.control<T>(form, name);
        EXPECT_NE(c, nullptr) << form << "." << name;
        return c;
    }

    ScriptProject p;
    std::function<void(TAForm *)> onModal;
};

TEST_F(OrdersExampleTest, GreetsOnStart)
{
    EXPECT_EQ(control<TdbLabel>("frmMain", "lblSubtitle")->text(),
              "Welcome! Search your orders, or double-click one to open it");
}

TEST_F(OrdersExampleTest, AnOrderWithoutTotalIsNotSavedAndTheTotalWithVatFollowsTheTyping)
{
    const int before = orders();
    int opened = 0;
    // Runs inside the modal call that btnNew starts, so every check here happens while frmOrder is
    // still open.
    onModal = [&](TAForm *form) {
        ++opened;
        EXPECT_EQ(form->objectName(), "frmOrder");
        auto *save = control<TdbButton>("frmOrder", "btnSave");
        QTest::mouseClick(save, Qt::LeftButton);
        // Saving with the total still at 0.00 only shows the message: no row is added and the form
        // stays open.
        EXPECT_EQ(p.shown(), QStringList({"Enter the total of the order before saving it."}));
        EXPECT_EQ(orders(), before);
        EXPECT_TRUE(form->isVisible());

        auto *total = control<TdbEdit>("frmOrder", "edTotal");
        total->setFocus();
        // The new order's 0.00 is erased first.
        QTest::keyClick(total, Qt::Key_End);
        // Eight backspaces clear the four characters of 0.00 with room to spare.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(total, Qt::Key_Backspace);
        QTest::keyClicks(total, "12.5");
        // 12.5 typed gives 15.00, that is 12.5 × 1.2, and the label updates on every keystroke.
        EXPECT_EQ(control<TdbLabel>("frmOrder", "lblWithVat")->text(), "With VAT: 15.00")
            << qPrintable(total->text());
        // With a total the order is saved, numbered by the table's counter.
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(orders(), before + 1);
        // Zero rows with a NULL record_count means the saved row, like every other, got its
        // number.
        auto numbered = p.t.engine().database().sqlite().query(
            "SELECT COUNT(*) FROM orders WHERE record_count IS NULL");
        ASSERT_TRUE(numbered && (*numbered)->next());
        EXPECT_EQ((*numbered)->text(0), "0");
        // Closes the form only if the save left it open, so the modal call returns.
        if (form->isVisible())
            form->close();
    };
    QTest::mouseClick(control<TdbButton>("frmMain", "btnNew"), Qt::LeftButton);
    // After the modal call returns, exactly one form was opened and exactly one row added.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(orders(), before + 1);
}

TEST_F(OrdersExampleTest, PhoneTakesOnlyPhoneCharactersAndNamesGetACapital)
{
    int opened = 0;
    // Runs while frmCustomer, opened by btnCustomers, is modal.
    onModal = [&](TAForm *) {
        ++opened;
        auto *name = control<TdbEdit>("frmCustomer", "edName");
        auto *phone = control<TdbEdit>("frmCustomer", "edPhone");
        name->setFocus();
        QTest::keyClicks(name, "anna");
        // Leaving the name runs the procedure the script assigned to its OnExit.
        phone->setFocus();
        EXPECT_EQ(name->text(), "Anna");
        QTest::keyClicks(phone, "+1 (555) abc-12/x");
        // Letters and the slash are dropped; digits, plus, space, parentheses and the dash are
        // kept.
        EXPECT_EQ(phone->text(), "+1 (555) -12");
    };
    QTest::mouseClick(control<TdbButton>("frmMain", "btnCustomers"), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // Neither the OnExit handler nor the key filter raised a script run-time error box.
    EXPECT_TRUE(p.boxes("Script run-time error").empty());
}

} // namespace
