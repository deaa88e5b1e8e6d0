#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QObject;
class QWidget;

namespace quorix {

class RecordGrid;
class TAForm;
class TdbComboBox;

// How the record actions read and write the published properties of controls and forms:
// by their published names, as forms.xml and scripts do.
namespace access {

QString Text(const QObject *object, const char *property);
int Int(const QObject *object, const char *property, int fallback = 0);
bool Flag(const QObject *object, const char *property);
void Set(QObject *object, const char *property, const QVariant &value);

// The form a control belongs to (the nearest TAForm above it).
TAForm *FormOf(const QObject *control);
// Every component of a form in component order (depth first, creation order).
std::vector<QWidget *> Components(const QWidget *form);
// The component of the form with that name, compared without regard to case; null when none.
QWidget *FindComponent(const QWidget *form, const QString &name);

// The dictionary combo box, null-safe.
int ComboItemId(const TdbComboBox *combo);
void SetComboItemId(TdbComboBox *combo, int id);
void ComboClear(TdbComboBox *combo);
void ComboAdd(TdbComboBox *combo, int id, const QString &text);
QString ComboTable(const TdbComboBox *combo);        // dbGetTableName
QString ComboForeignKeyShort(const TdbComboBox *combo); // dbForeignKeyShort

// The record grid behind a grid control; null when the control is none.
RecordGrid *GridOf(QObject *control);
// Column captions filled again from dbListFieldsNames, every footer caption cleared.
void ResetGridCaptions(RecordGrid *grid);

} // namespace access

} // namespace quorix
