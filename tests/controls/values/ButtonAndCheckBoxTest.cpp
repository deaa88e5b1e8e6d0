// The button's icons by name and the check box's value.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"

#include <gtest/gtest.h>

using namespace quorix;

// An unchecked box gives 0, a checked one gives 1 and the grayed state gives NULL.
TEST(CheckBoxValue, GrayedIsNull)
{
    test::TestEngine t;
    TdbCheckBox box;
    EXPECT_EQ(box.property("sqlValue").toString(), "0");
    box.writeState(cbChecked);
    EXPECT_EQ(box.sqlValue(), "1");
    box.writeState(cbGrayed);
    EXPECT_EQ(box.sqlValue(), "NULL");
    box.writeState(cbUnchecked);
    EXPECT_EQ(box.sqlValue(), "0");
}

// Names match case-sensitively: "Save" sets index 8 and an icon, "save" is kept as the property
// but changes nothing, and "none" clears both the index and the icon.
TEST(ButtonIcons, NamesAreExact)
{
    test::TestEngine t;
    TdbButton button;
    EXPECT_EQ(button.readImageIndex(), -1);
    EXPECT_TRUE(button.icon().isNull());
    button.setProperty("dbIconName", QStringLiteral("Save"));
    EXPECT_EQ(button.readImageIndex(), 8);
    EXPECT_FALSE(button.icon().isNull());
    button.setProperty("dbIconName", QStringLiteral("save"));
    EXPECT_EQ(button.readImageIndex(), 8); // unknown: the image stays
    EXPECT_EQ(button.property("dbIconName").toString(), "save");
    button.setProperty("dbIconName", QStringLiteral("none"));
    EXPECT_EQ(button.readImageIndex(), -1);
    EXPECT_TRUE(button.icon().isNull());
}
