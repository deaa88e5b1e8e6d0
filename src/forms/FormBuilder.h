#pragma once

#include "core/Result.h"
#include "forms/FormDocument.h"

#include <QSet>
#include <QString>

#include <vector>

class QWidget;

namespace quorix {

class Engine;
class TAForm;

// Turns parsed forms.xml into windows. The first form configures the main window; every
// further form becomes a hidden TAForm of its own. Every event is connected to the main
// window's shared handlers.
class FormBuilder {
public:
    FormBuilder(TAForm *mainWindow, Engine &engine);

    // Builds every form in document order. A name that is no identifier or repeats one on the
    // same form stops the building there; what was built before stays.
    Status Build(const FormsDocument &document);
    // The project forms created so far (not the main window); the caller owns them.
    const std::vector<TAForm *> &createdForms() const { return m_forms; }

    // Builds the control elements under element into parent (a form's client area or a
    // windowed control), recursively, then orders their tab positions.
    Status CreateControls(QWidget *parent, const FormElement &element, TAForm *form);

private:
    Status configureMainWindow(const FormElement &element);
    Status buildForm(const FormElement &element);
    Status claimName(const FormElement &element, TAForm *form, const QString &name);

    TAForm *m_main;
    Engine &m_engine;
    QString m_fileName;
    std::vector<TAForm *> m_forms;
    // Component names taken on each form, in lower case.
    QHash<const TAForm *, QSet<QString>> m_names;
    // Each form's name as forms.xml gives it: the main window takes its own only once its
    // controls are built, and errors meanwhile name the form as the file does.
    QHash<const TAForm *, QString> m_formNames;
};

// For every page control of the form: its selected tab becomes its dbTabIndex.
void ApplyTabIndexes(QWidget *form);

// Reads, parses and builds forms.xml. Errors name the file and, where known, line and column.
Status LoadForms(TAForm *mainWindow, const QString &fileName, Engine &engine,
                 std::vector<TAForm *> *createdForms);

// True for a component name: a letter or "_", then letters, digits and "_".
bool IsValidComponentName(const QString &name);

} // namespace quorix
