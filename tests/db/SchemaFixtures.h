// tables.ini texts shared by the schema tests.
#pragma once

#include <QByteArray>

namespace quorix::test {

// The section of the documented worked example, keys in this order.
inline const QByteArray kOrdersExample = "[orders]\n"
                                         "-name=TEXT\n"
                                         "_price=CURRENCY\n"
                                         "@price=0\n"
                                         "+customer=customers\n"
                                         "^parent=orders\n"
                                         "_photo=IMAGE\n"
                                         "*record_count=100\n"
                                         "%total=price*2\n";

// Every key kind on three tables: a dictionary, a table with all field types, references of
// the four kinds, a counter, a calculated field and the number display attributes.
inline const QByteArray kEveryKeyKind = "[customers]\n"
                                        "isdictionary=1\n"
                                        "-name=TEXT\n"
                                        "@name=anonymous\n"
                                        "_city=TEXT\n"
                                        "[orders]\n"
                                        "-title=TEXT\n"
                                        "_price=CURRENCY\n"
                                        "@price=0\n"
                                        "_paid=BOOLEAN\n"
                                        "@paid=0\n"
                                        "_qty=INTEGER\n"
                                        "_weight=REAL\n"
                                        "_day=DATE\n"
                                        "_at=TIME\n"
                                        "_stamp=DATETIME\n"
                                        "_photo=IMAGE\n"
                                        "_contract=FILE\n"
                                        "+customer=customers\n"
                                        ">agent=customers\n"
                                        "*record_count=100\n"
                                        "%total=price*2\n"
                                        "@1price=$\n"
                                        "@2price=USD\n"
                                        "@3price=2\n"
                                        "@4price=1\n"
                                        "[lines]\n"
                                        "~order_id=orders\n"
                                        "^note_of=orders\n"
                                        "_text=TEXT\n";

} // namespace quorix::test
