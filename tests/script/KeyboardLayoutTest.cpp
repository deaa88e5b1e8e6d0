// The setxkbmap arguments that make a language's layout the active one.
#include "script/KeyboardLayout.h"

#include <gtest/gtest.h>

using namespace quorix::script;

namespace {

// Each case pairs a query text with a language number and the expected setxkbmap arguments.
struct LayoutCase {
    const char *name;
    const char *query;
    int language;
    const char *arguments; // joined by "|"; null: no layout types the language
};

// In each expected list, the language's layout moves to the front together with its variant, and
// the other layouts keep their order. The variant list is always given, with empty entries where
// there is none, and an empty -option comes before each option copied from the query.
const LayoutCase kLayoutCases[] = {
    {"russian_second", "rules:      evdev\nmodel:      pc105\nlayout:     us,ru\nvariant:    ,\noptions:    grp:alt_shift_toggle\n",
     0x19, "-layout|ru,us|-variant|,|-option||-option|grp:alt_shift_toggle"},
    {"english_by_any_of_its_layouts", "layout:     de,gb\n", 0x09, "-layout|gb,de|-variant|,|-option|"},
    {"variants_move_with_layouts", "layout:     us,ua\nvariant:    dvorak,winkeys\noptions:    a:b,c:d\n", 0x22,
     "-layout|ua,us|-variant|winkeys,dvorak|-option||-option|a:b|-option|c:d"},
    {"already_first", "layout:     ru,us\n", 0x19, "-layout|ru,us|-variant|,|-option|"},
    {"not_configured", "layout:     us,ru\n", 0x22, nullptr},
    {"unknown_language", "layout:     us\n", 0x7F, nullptr},
    {"no_layout_line", "rules: evdev\n", 0x09, nullptr},
    // Only the first 17 layouts count.
    {"eighteenth_layout", "layout: de,fr,it,es,pl,cz,sk,hu,tr,gr,il,ara,kz,ge,am,az,uz,ru\n", 0x19, nullptr},
    {"seventeenth_layout", "layout: de,fr,it,es,pl,cz,sk,hu,tr,gr,il,ara,kz,ge,am,az,ru,uz\n", 0x19,
     "-layout|ru,de,fr,it,es,pl,cz,sk,hu,tr,gr,il,ara,kz,ge,am,az,uz|-variant|,,,,,,,,,,,,,,,,,|-option|"},
};

// No arguments are expected when there is no layout line, when the language is not known, or when
// its layout is not among the first 17.
TEST(KeyboardLayoutTest, SetxkbmapArgumentsMoveTheLanguagesLayoutFirst)
{
    for (const LayoutCase &c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // The result is an optional list of arguments, empty when no layout types the language.
        const auto arguments = SetxkbmapArguments(QString::fromLatin1(c.query), c.language);
        if (!c.arguments) {
            EXPECT_FALSE(arguments.has_value());
            continue;
        }
        ASSERT_TRUE(arguments.has_value());
        EXPECT_EQ(arguments->join(QLatin1Char('|')).toStdString(), c.arguments);
    }
}

} // namespace
