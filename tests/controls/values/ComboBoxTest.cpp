// The dictionary combo box: its id list, operations, table name and multiple choice.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/TdbComboBox.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Lists each item as its itemData read as an int, paired with its text, in display order, so a
// whole list can be checked with one comparison.
std::vector<std::pair<int, QString>> entriesOf(const TdbComboBox &combo)
{
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < combo.count(); ++i)
        out.emplace_back(combo.itemData(i).toInt(), combo.itemText(i));
    return out;
}

using Entries = std::vector<std::pair<int, QString>>;

} // namespace

TEST(ComboBox, RecordOperations)
{
    test::TestEngine t;
    TdbComboBox combo;
    // The -1 entry with empty text stands for the empty first item; the ids are not unique, since
    // id 4 is added twice and both entries stay.
    combo.dbAddRecord(-1, "");
    combo.dbAddRecord(4, "four");
    combo.dbAddRecord(6, "six");
    combo.dbAddRecord(4, "four again");
    combo.dbEditRecord(4, "FOUR");   // the first entry of the id
    combo.dbEditRecord(77, "none");  // no such id: nothing
    // Only the first entry with id 4 took the new text; the later duplicate still reads "four
    // again".
    EXPECT_EQ(entriesOf(combo), (Entries{{-1, ""}, {4, "FOUR"}, {6, "six"}, {4, "four again"}}));
    // Deleting id 4 removes just its first entry, and deleting an unknown id leaves the list as it
    // was.
    combo.dbDeleteRecord(4);
    combo.dbDeleteRecord(77);
    EXPECT_EQ(entriesOf(combo), (Entries{{-1, ""}, {6, "six"}, {4, "four again"}}));
    // dbIndexToID reads the id stored at a list position; after the deletion, position 1 holds id
    // 6 and position 2 the remaining id 4.
    EXPECT_EQ(combo.dbIndexToID(1), 6);
    EXPECT_EQ(combo.dbIndexToID(2), 4);
    // Lookups inside the list raise no message, so the message check below counts only the
    // out-of-bounds one.
    EXPECT_TRUE(t.dialogs().messages.empty());
    EXPECT_EQ(combo.dbIndexToID(3), -1); // outside the list: reported
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("out of bounds"));

    int changes = 0;
    // Counts activated signals to show that DoOnChange emits exactly one.
    QObject::connect(&combo, &QComboBox::activated, [&changes](int) { ++changes; });
    combo.DoOnChange();
    EXPECT_EQ(changes, 1);

    // An id is chosen first so the check below shows that Clear also resets the chosen id to -1,
    // not only the items.
    combo.setDbItemID(6);
    combo.Clear();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.dbItemID(), -1);
}

TEST(ComboBox, TableNameFromTheForeignKey)
{
    test::TestEngine t;
    TdbComboBox combo;
    // A trailing ".id" is dropped; otherwise the part after the dot loses "id_" and trailing
    // digits ("id_customers2" gives "customers"); a key without a dot is its own table.
    const std::pair<const char *, const char *> cases[] = {
        {"orders.customers.id", "orders.customers"},
        {"orders.id_item", "item"},
        {"orders", "orders"},
        {"orders.id_customers2", "customers"},
    };
    for (const auto &[key, table] : cases) {
        // dbGetTableName is read again after each new dbForeignKey, so the name follows the
        // current key.
        combo.setProperty("dbForeignKey", QString::fromLatin1(key));
        EXPECT_EQ(combo.property("dbGetTableName").toString(), QString::fromLatin1(table)) << key;
    }
    combo.setProperty("dbForeignKey", QStringLiteral("orders.id_item"));
    // The short key is what follows the first dot.
    EXPECT_EQ(combo.property("dbForeignKeyShort").toString(), "id_item");
}

TEST(ComboBox, MultipleChoiceWithCheckBoxes)
{
    test::TestEngine t;
    TdbComboBox combo;
    // A new combo box starts with its first empty item switched on.
    EXPECT_TRUE(combo.firstEmptyItem());
    for (const auto &[id, text] : Entries{{-1, ""}, {1, "red"}, {2, "green"}, {3, "blue"}})
        combo.dbAddRecord(id, text);
    // Checks are addressed by list position; position 0 is the empty entry, and positions 1 to 3
    // hold red, green and blue.
    combo.setProperty("MultiSelect", true);
    combo.SetChecked(1, true);
    combo.SetChecked(3, true);
    EXPECT_TRUE(combo.Checked(1));
    EXPECT_FALSE(combo.Checked(2));
    // The caption joins the texts of the checked entries with ", " in list order.
    EXPECT_EQ(combo.property("Caption").toString(), "red, blue");

    // A click on an entry of the open list checks it and keeps the list open.
    combo.show();
    // The combo box is shown before the popup opens, so the list has on-screen geometry for
    // visualRect and the clicks.
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    // The click lands on the centre of row 2 in the list's viewport, the way a user's click would.
    const QRect green = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, green.center());
    EXPECT_TRUE(combo.Checked(2));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(combo.caption(), "red, green, blue");

    // The empty entry checks and unchecks all others and is left out of the caption.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // Green is unchecked first, so the click on the empty entry starts from a partly checked list
    // and must still check all of it.
    combo.SetChecked(2, false);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    // A click on the empty entry checks every entry, the empty one included.
    EXPECT_TRUE(combo.Checked(0) && combo.Checked(1) && combo.Checked(2) && combo.Checked(3));
    EXPECT_EQ(combo.caption(), "red, green, blue");
    // A second click on the empty entry, now checked, unchecks every entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(combo.Checked(0) || combo.Checked(1) || combo.Checked(2) || combo.Checked(3));
    EXPECT_EQ(combo.caption(), "");
    // A third click checks everything again, so the part below starts with every entry checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    combo.hidePopup();

    // Without FirstEmptyItem the first entry is one like the others.
    combo.setProperty("FirstEmptyItem", false);
    // With red unchecked, the checked entries are 0, 2 and 3; the empty text of entry 0 now
    // counts, which gives the leading ", ".
    combo.SetChecked(1, false);
    EXPECT_EQ(combo.caption(), ", green, blue");
}
