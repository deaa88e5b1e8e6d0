// Registration group: the form classes. Every project form is a TAForm, the main window a
// TfrmMainQuorix; step 4 of RunScript adds the forms themselves with their components.
#include "script/Groups.h"

#include "forms/TAForm.h"

namespace quorix::script {

namespace {

const ClassRow kClasses[] = {
    {"TAForm", "TForm"},
    {"TfrmMainQuorix", "TAForm"},
};

// Every published property of the form windows (dbAction, the dbOn handler names, Caption,
// the window attributes) through the meta-object.
const PublishedRow kPublished[] = {
    {"TAForm", &TAForm::staticMetaObject},
};

} // namespace

const Group kFormClassesGroup{
    .name = "form classes",
    .classes = kClasses,
    .published = kPublished,
};

} // namespace quorix::script
