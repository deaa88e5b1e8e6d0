// Controls built from forms.xml keep the value behaviour their attributes ask for.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "forms/FormBuilder.h"
#include "forms/TAForm.h"

#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Builds the forms of values-forms.xml under a main form, takes ownership of what was built and
// requires exactly one form. The tests look up that form's controls by object name.
class BuiltControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(QStringLiteral(QUORIX_CONTROLS_FIXTURES "/values-forms.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Expected<FormsDocument> doc = ParseFormsXml(f.readAll(), QStringLiteral("values-forms.xml"));
        ASSERT_TRUE(doc.ok()) << qPrintable(doc.error());
        FormBuilder builder(&main, t.engine());
        const Status built = builder.Build(*doc);
        ASSERT_TRUE(built.ok()) << qPrintable(built.error());
        // The forms are held in unique_ptr, so each built form is deleted with the fixture.
        for (TAForm *form : builder.createdForms())
            forms.emplace_back(form);
        ASSERT_EQ(forms.size(), 1u);
    }
    // A missing control records a failure that names it and returns nullptr.
    template<typename T>
    T *control(const char *name)
    {
        T *c = forms[0]->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Declared first, so the engine is constructed before both forms and destroyed after them.
    test::TestEngine t;
    TAForm main;
    std::vector<std::unique_ptr<TAForm>> forms;
};

} // namespace

// The price display shows a symbol, grouping and two decimals while sqlValue stays the plain
// number. An empty edit gives NULL, and text is quoted with its apostrophe doubled.
TEST_F(BuiltControls, EditsStartEmptyAndFormatTheirNumbers)
{
    auto *price = control<TdbEdit>("edtPrice");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->sqlValue(), "NULL");
    price->setValue(1234.5);
    EXPECT_EQ(price->text(), "$ 1,234.50 USD");
    EXPECT_EQ(price->sqlValue(), "1234.5");

    auto *qty = control<TdbEdit>("edtQty");
    qty->setText("12.5");
    EXPECT_EQ(qty->sqlValue(), "12.5");
    auto *name = control<TdbEdit>("edtName");
    name->setText("O'Brien");
    EXPECT_EQ(name->sqlValue(), "'O''Brien'");
}

// sqlTime keeps only the time, set on 1899-12-30 and wrapped in double quotes. An unchecked
// picker, the check box and the combo all start as NULL.
TEST_F(BuiltControls, PickersCheckBoxAndComboBox)
{
    auto *at = control<TdbDateTimePicker>("dtpAt");
    at->setProperty("dbStringDateTime", QStringLiteral("2001-02-03 14:05:00.000"));
    EXPECT_EQ(at->sqlTime(), "\"1899-12-30 14:05:00.000\"");
    auto *day = control<TdbDateTimePicker>("dtpDay"); // its check box starts unchecked
    EXPECT_EQ(day->sqlDateTime(), "NULL");
    EXPECT_EQ(day->sqlDate(), "NULL");
    EXPECT_EQ(control<TdbCheckBox>("chkPaid")->sqlValue(), "NULL");
    auto *combo = control<TdbComboBox>("cbCustomer");
    EXPECT_EQ(combo->dbGetTableName(), "customers");
    EXPECT_EQ(combo->sqlValue(), "NULL");
}

// Opening the file menu hides its save entry. The image's button bar is made on mouse enter as a
// sibling of the image, and it cannot save while the image is empty.
TEST_F(BuiltControls, FileAndPictureFieldsAndIcons)
{
    auto *folder = control<TdbFileToDatabase>("fileFolder");
    emit folder->popupMenu()->aboutToShow();
    EXPECT_FALSE(folder->popupMenu()->findChild<QAction *>("mniSaveFile")->isVisible());
    EXPECT_EQ(folder->popupMenu()->findChild<QAction *>("mniRunFile")->text(), "Open");

    auto *photo = control<TdbImageDataBase>("imgPhoto");
    EXPECT_TRUE(photo->isEmpty());
    photo->OnMouseImageEnter();
    ASSERT_NE(photo->buttonBar(), nullptr);
    EXPECT_EQ(photo->buttonBar()->parentWidget(), photo->parentWidget());
    EXPECT_FALSE(photo->saveButton()->isEnabled());

    EXPECT_EQ(control<TdbButton>("btnSave")->readImageIndex(), 8);
    // An unknown icon name gives no image index, but the name is kept as the property.
    EXPECT_EQ(control<TdbButton>("btnOdd")->readImageIndex(), -1);
    EXPECT_EQ(control<TdbButton>("btnOdd")->property("dbIconName").toString(), "save");
}
