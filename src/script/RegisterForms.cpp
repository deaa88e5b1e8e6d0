// Registration group: the form classes. Every project form is a TAForm, the main window a
// TfrmMainQuorix; step 4 of RunScript adds the forms themselves with their components.
#include "script/Groups.h"

#include "forms/TAForm.h"

namespace quorix::script {

namespace {

Value GetDbAction(ScriptHost &, void *instance, const QString &)
{
    auto *form = qobject_cast<TAForm *>(ObjectOf(instance));
    return Value::fromString(form ? form->dbAction() : QString());
}

void SetDbAction(ScriptHost &, void *instance, const QString &, const Value &value)
{
    if (auto *form = qobject_cast<TAForm *>(ObjectOf(instance)))
        form->setDbAction(value.type == pascal::VType::String ? value.str() : QString());
}

const ClassRow kClasses[] = {
    {"TAForm", "TForm"},
    {"TfrmMainQuorix", "TAForm"},
};

const PropertyRow kProperties[] = {
    {"TAForm", "dbAction", "String", GetDbAction, SetDbAction},
};

} // namespace

const Group kFormClassesGroup{
    .name = "form classes",
    .classes = kClasses,
    .properties = kProperties,
};

} // namespace quorix::script
