// Registration group: the script classes over the services: TWord (Word documents edited as
// .docx), TTurboSmsUa and TClickatellCom (the SMS gateways) and TRegExp (regular expressions).
//
// Each script object is a small QObject holding its service, owned by the main window until
// the script frees it. A method called on an object the script already freed is a script
// error, not a crash: the objects alive are kept in a set and checked on every call.
#include "script/Groups.h"

#include "core/Engine.h"
#include "core/IniFile.h"
#include "forms/TAForm.h"
#include "script/ScriptHost.h"
#include "services/RegExp.h"
#include "services/SmsGateways.h"
#include "services/WordApplication.h"

#include <QObject>

#include <unordered_set>

namespace quorix::script {

namespace {

// Returns the one set of addresses of every service object currently alive; a function-local
// static is built on first call, so it exists before the first constructor registers into it.
std::unordered_set<const void *> &LiveObjects()
{
    static std::unordered_set<const void *> live;
    return live;
}

// Base of the four script classes. The parent is the main window, so Qt deletes any object the
// script never freed when that window goes. The destructor erases the entry, so a script Free and
// a Qt parent teardown both keep the set accurate.
class ServiceObject : public QObject {
public:
    // Registration happens in the base constructor, before the derived service member is built. If
    // that member's constructor throws, the language runs this destructor, and the half-built
    // object leaves the set again.
    explicit ServiceObject(ScriptHost &host) : QObject(host.mainWindow()) { LiveObjects().insert(this); }
    ~ServiceObject() override { LiveObjects().erase(this); }
};

class WordObject final : public ServiceObject {
public:
    // The Word service is built with a pointer to the engine's shell.
    explicit WordObject(ScriptHost &host) : ServiceObject(host), word(&host.engine().shell()) {}
    services::WordApplication word;
};

class RegExpObject final : public ServiceObject {
public:
    // The pattern is handed to the service once; matchList starts as an empty Value until Match is
    // first read.
    RegExpObject(ScriptHost &host, const QString &pattern) : ServiceObject(host), regExp(pattern) {}
    services::RegExp regExp;
    // The TStringList the script reads as Match, made when first read.
    Value matchList;
};

class TurboSmsObject final : public ServiceObject {
public:
    // TurboSms gets the engine's dialogs as well as the settings; Clickatell below gets only the
    // settings.
    TurboSmsObject(ScriptHost &host, services::SmsSettings settings)
        : ServiceObject(host), sms(host.engine().dialogs(), std::move(settings))
    {
    }
    services::TurboSmsUa sms;
};

class ClickatellObject final : public ServiceObject {
public:
    ClickatellObject(ScriptHost &host, services::SmsSettings settings)
        : ServiceObject(host), api(std::move(settings))
    {
    }
    services::ClickatellCom api;
};

// The live object of type T behind an instance; a freed or foreign one is a script error.
template<typename T>
T &Self(void *instance, const char *className)
{
    // Stays null unless every check passes, so each kind of bad instance reaches the same error.
    T *object = nullptr;
    // Values that are not object references are filtered out before LiveObjectOf is asked about
    // them.
    QObject *live = IsObjectRef(instance) ? LiveObjectOf(instance) : nullptr;
    // Membership is tested before dynamic_cast, so a pointer to an object already deleted is never
    // dereferenced. The cast then rejects a live object of another class: a TWord passed to a
    // TRegExp method yields null and the error.
    if (live && LiveObjects().count(live))
        object = dynamic_cast<T *>(static_cast<ServiceObject *>(live));
    // The message names the class the caller expected, for example "the TRegExp object does not
    // exist", and is raised as EAccessViolation.
    if (!object)
        pascal::raiseError(QStringLiteral("Access violation: the %1 object does not exist (freed or never created)")
                               .arg(QLatin1String(className)),
                           QStringLiteral("EAccessViolation"));
    return *object;
}

// Turns a failed Status into a script error carrying the service's own message.
void Check(const Status &status)
{
    if (!status.ok())
        pascal::raiseError(status.error());
}

// Same for a result with a value: on failure the error is raised, on success the value is moved
// out to the caller.
template<typename T>
T Check(Expected<T> result)
{
    if (!result.ok())
        pascal::raiseError(result.error());
    return std::move(result.value());
}

// Shared by Destroy and Free of TTurboSmsUa, TClickatellCom and TWord; TRegExp reaches it through
// RegExpFree.
Value FreeObject(ScriptHost &, HostCall &call)
{
    // Free of nil does nothing; Free of an object freed before is an error like any other call.
    if (!call.instance)
        return {};
    // Same lookup as Self but without a type check, so only whether the object is alive is tested.
    QObject *live = IsObjectRef(call.instance) ? LiveObjectOf(call.instance) : nullptr;
    if (!live || !LiveObjects().count(live))
        pascal::raiseError(QStringLiteral("Access violation: the %1 object was already freed").arg(call.className),
                           QStringLiteral("EAccessViolation"));
    // Deleting runs the derived destructor, which tears down the service, erases the address from
    // the live set and detaches the object from the main window. A second Free then fails the test
    // above.
    delete static_cast<ServiceObject *>(live);
    return {};
}

// The gateways' addresses from settings.ini [SMS]; an unreadable file is an error, not a
// silent fall-back to the public gateways.
services::SmsSettings SmsSettingsOf(ScriptHost &host)
{
    // No separator is added, so SettingsFolder must already end in one.
    const QString file = host.engine().SettingsFolder + QStringLiteral("settings.ini");
    // The file is loaded on every Create, so changes to settings.ini apply to the next object
    // created.
    Expected<IniFile> ini = IniFile::load(file);
    if (!ini.ok())
        pascal::raiseError(QStringLiteral("Cannot read the SMS gateway settings: %1").arg(ini.error()));
    return services::SmsSettings::fromIni(*ini);
}

// ---- TWord ----

services::WordApplication &Word(HostCall &call) { return Self<WordObject>(call.instance, "TWord").word; }

// The object stays owned by the main window until the script calls Free or Destroy.
Value WordCreate(ScriptHost &host, HostCall &) { return Value::fromObject(InstanceOf(new WordObject(host)), nullptr); }
Value WordOpen(ScriptHost &, HostCall &call)
{
    // The second argument is ReadOnly, declared with a default of False in the method table.
    Check(Word(call).open(call.args[0].str(), call.args[1].b));
    return {};
}
Value WordFindAndReplace(ScriptHost &, HostCall &call)
{
    // The boolean the service returns is passed on unchanged as the script function's result.
    return Value::fromBool(Check(Word(call).findAndReplace(call.args[0].str(), call.args[1].str(), call.args[2].b)));
}
Value WordAddDocument(ScriptHost &, HostCall &call)
{
    // addDocument, setRange and quit return nothing to check, so these calls are not wrapped in
    // Check.
    Word(call).addDocument();
    return {};
}
Value WordAddTemplate(ScriptHost &, HostCall &call)
{
    Check(Word(call).addTemplate(call.args[0].str()));
    return {};
}
Value WordDocumentsCount(ScriptHost &, HostCall &call) { return Value::fromInt(Word(call).documentsCount()); }
Value WordGetDocumentName(ScriptHost &, HostCall &call)
{
    // The script integer is narrowed to int before being passed as the document index.
    return Value::fromString(Check(Word(call).documentName(int(call.args[0].i))));
}
Value WordActivateDocument(ScriptHost &, HostCall &call)
{
    Check(Word(call).activateDocument(int(call.args[0].i)));
    return {};
}
Value WordActiveDocumentText(ScriptHost &, HostCall &call)
{
    return Value::fromString(Check(Word(call).activeDocumentText()));
}
Value WordInsert(ScriptHost &, HostCall &call)
{
    Check(Word(call).insert(call.args[0].str(), int(call.args[1].i)));
    return {};
}
Value WordInsertBefore(ScriptHost &, HostCall &call)
{
    Check(Word(call).insertBefore(call.args[0].str()));
    return {};
}
Value WordInsertAfter(ScriptHost &, HostCall &call)
{
    Check(Word(call).insertAfter(call.args[0].str()));
    return {};
}
Value WordInsertFile(ScriptHost &, HostCall &call)
{
    Check(Word(call).insertFile(call.args[0].str()));
    return {};
}
Value WordSetRange(ScriptHost &, HostCall &call)
{
    Word(call).setRange(int(call.args[0].i), int(call.args[1].i));
    return {};
}
Value WordRangeInsertBefore(ScriptHost &, HostCall &call)
{
    Check(Word(call).rangeInsertBefore(call.args[0].str()));
    return {};
}
Value WordRangeInsertAfter(ScriptHost &, HostCall &call)
{
    Check(Word(call).rangeInsertAfter(call.args[0].str()));
    return {};
}
Value WordSaveAs(ScriptHost &, HostCall &call)
{
    Check(Word(call).saveAs(call.args[0].str()));
    return {};
}
Value WordActiveDocumentClose(ScriptHost &, HostCall &call)
{
    Check(Word(call).activeDocumentClose());
    return {};
}
Value WordQuit(ScriptHost &, HostCall &call)
{
    Word(call).quit();
    return {};
}
// Property accessors receive the raw instance and the property name; the name is not used here.
Value WordGetVisible(ScriptHost &, void *instance, const QString &)
{
    return Value::fromBool(Self<WordObject>(instance, "TWord").word.visible);
}
void WordSetVisible(ScriptHost &, void *instance, const QString &, const Value &value)
{
    // Only the boolean member of the value is read.
    Self<WordObject>(instance, "TWord").word.visible = value.b;
}

// ---- TTurboSmsUa ----

services::TurboSmsUa &TurboSms(HostCall &call) { return Self<TurboSmsObject>(call.instance, "TTurboSmsUa").sms; }

// Settings are read before the constructor runs; an error raised there happens before any object
// is built.
Value TurboSmsCreate(ScriptHost &host, HostCall &)
{
    return Value::fromObject(InstanceOf(new TurboSmsObject(host, SmsSettingsOf(host))), nullptr);
}
Value TurboSmsAuth(ScriptHost &, HostCall &call)
{
    // The TurboSms calls return plain strings with no Check, unlike the Clickatell calls below,
    // which go through Check.
    return Value::fromString(TurboSms(call).auth(call.args[0].str(), call.args[1].str()));
}
Value TurboSmsSendSms(ScriptHost &, HostCall &call)
{
    return Value::fromString(TurboSms(call).sendSms(call.args[0].str(), call.args[1].str(), call.args[2].str()));
}
Value TurboSmsGetBalance(ScriptHost &, HostCall &call) { return Value::fromString(TurboSms(call).getBalance()); }
Value TurboSmsGetMessageStatus(ScriptHost &, HostCall &call)
{
    return Value::fromString(TurboSms(call).getMessageStatus(call.args[0].str()));
}
// Read-only: the property table gives no setter for Connected.
Value TurboSmsGetConnected(ScriptHost &, void *instance, const QString &)
{
    return Value::fromBool(Self<TurboSmsObject>(instance, "TTurboSmsUa").sms.connected());
}

// ---- TClickatellCom ----

services::ClickatellCom &Clickatell(HostCall &call)
{
    return Self<ClickatellObject>(call.instance, "TClickatellCom").api;
}

Value ClickatellCreate(ScriptHost &host, HostCall &)
{
    return Value::fromObject(InstanceOf(new ClickatellObject(host, SmsSettingsOf(host))), nullptr);
}
Value ClickatellSendSms(ScriptHost &, HostCall &call)
{
    // Arguments map in declaration order; a[5] is Sender, declared with a default of ''.
    const auto &a = call.args;
    return Value::fromString(
        Check(Clickatell(call).sendSms(a[0].str(), a[1].str(), a[2].str(), a[3].str(), a[4].str(), a[5].str())));
}
Value ClickatellGetBalance(ScriptHost &, HostCall &call)
{
    const auto &a = call.args;
    return Value::fromString(Check(Clickatell(call).getBalance(a[0].str(), a[1].str(), a[2].str())));
}
Value ClickatellGetMessageStatus(ScriptHost &, HostCall &call)
{
    const auto &a = call.args;
    return Value::fromString(
        Check(Clickatell(call).getMessageStatus(a[0].str(), a[1].str(), a[2].str(), a[3].str())));
}

// ---- TRegExp ----

RegExpObject &RegExpOf(void *instance) { return Self<RegExpObject>(instance, "TRegExp"); }

Value RegExpCreate(ScriptHost &host, HostCall &call)
{
    return Value::fromObject(InstanceOf(new RegExpObject(host, call.args[0].str())), nullptr);
}
// The script's Match list follows the service's list after every step.
void SyncMatch(ScriptHost &host, RegExpObject &r)
{
    // Writes the service's current match into the list held in matchList.
    host.script().setStringListItems(r.matchList, r.regExp.match());
}
Value RegExpExec(ScriptHost &host, HostCall &call)
{
    RegExpObject &r = RegExpOf(call.instance);
    // Exec goes through Check, so a failure in the service becomes a script error. The Match list
    // is refreshed only on a hit; after a miss it still holds the previous items.
    const bool found = Check(r.regExp.exec());
    if (found)
        SyncMatch(host, r);
    return Value::fromBool(found);
}
Value RegExpExecNext(ScriptHost &host, HostCall &call)
{
    RegExpObject &r = RegExpOf(call.instance);
    // execNext returns its boolean directly, with no Check.
    const bool found = r.regExp.execNext();
    if (found)
        SyncMatch(host, r);
    return Value::fromBool(found);
}
Value RegExpFree(ScriptHost &host, HostCall &call)
{
    // The match list goes with the object.
    if (call.instance && LiveObjects().count(call.instance))
        host.script().freeObject(RegExpOf(call.instance).matchList);
    return FreeObject(host, call);
}
Value RegExpGetInputString(ScriptHost &, void *instance, const QString &)
{
    // InputString is a plain field of the service, read and written directly by these two
    // accessors.
    return Value::fromString(RegExpOf(instance).regExp.inputString);
}
void RegExpSetInputString(ScriptHost &, void *instance, const QString &, const Value &value)
{
    RegExpOf(instance).regExp.inputString = value.str();
}
Value RegExpGetMatch(ScriptHost &host, void *instance, const QString &)
{
    RegExpObject &r = RegExpOf(instance);
    // items serves only as the out-parameter through which stringListLines reports whether
    // matchList is still a live list.
    QStringList items;
    // Made on first read, and again should the script have freed it.
    if (!host.script().stringListLines(r.matchList, items))
        r.matchList = host.script().newStringList(r.regExp.match());
    // While the list stays alive, every read returns the same Value, so the script keeps seeing
    // one list.
    return r.matchList;
}

// Each row names a script class and the parent name given to it; three rows leave the parent
// empty.
const ClassRow kClasses[] = {
    {"TTurboSmsUa", ""},
    {"TClickatellCom", ""},
    {"TWord", "TObject"},
    {"TRegExp", ""},
};

// Each row binds a class, the declaration the script sees and the handler called for it. Destroy
// and Free share one handler in every class.
const MethodRow kMethods[] = {
    {"TTurboSmsUa", "constructor Create", TurboSmsCreate},
    {"TTurboSmsUa", "procedure Destroy", FreeObject},
    {"TTurboSmsUa", "procedure Free", FreeObject},
    {"TTurboSmsUa", "function Auth(Login, Password: string): string", TurboSmsAuth},
    {"TTurboSmsUa", "function SendSMS (Sender, PhoneNumber, TextMessage: string): string", TurboSmsSendSms},
    {"TTurboSmsUa", "function GetBalance: string", TurboSmsGetBalance},
    {"TTurboSmsUa", "function GetMessageStatus (MessageId: string): string", TurboSmsGetMessageStatus},

    {"TClickatellCom", "constructor Create", ClickatellCreate},
    {"TClickatellCom", "procedure Destroy", FreeObject},
    {"TClickatellCom", "procedure Free", FreeObject},
    {"TClickatellCom",
     "function SendSMS (Login, Password, Api_ID, PhoneNumber, TextMessage: string; Sender: string = ''): string",
     ClickatellSendSms},
    {"TClickatellCom", "function GetBalance (Login, Password, Api_ID: string): string", ClickatellGetBalance},
    {"TClickatellCom", "function GetMessageStatus (Login, Password, Api_ID, MessageId: string): string",
     ClickatellGetMessageStatus},

    {"TWord", "constructor Create", WordCreate},
    {"TWord", "procedure Destroy", FreeObject},
    {"TWord", "procedure Free", FreeObject},
    {"TWord", "procedure Open(FileName: string; ReadOnly: boolean = False)", WordOpen},
    {"TWord", "function FindAndReplace(const FindText, ReplaceText: string; ReplaceAll: boolean = true): boolean",
     WordFindAndReplace},
    {"TWord", "procedure AddDocument", WordAddDocument},
    {"TWord", "procedure AddTemplate(FileName: string)", WordAddTemplate},
    {"TWord", "function DocumentsCount: integer", WordDocumentsCount},
    {"TWord", "function GetDocumentName(index: integer): string", WordGetDocumentName},
    {"TWord", "procedure ActivateDocument(index: integer)", WordActivateDocument},
    {"TWord", "function ActiveDocumentText: string", WordActiveDocumentText},
    {"TWord", "procedure Insert(text: string; pos: integer)", WordInsert},
    {"TWord", "procedure InsertBefore(text: string)", WordInsertBefore},
    {"TWord", "procedure InsertAfter(text: string)", WordInsertAfter},
    {"TWord", "procedure InsertFile(FileName: string)", WordInsertFile},
    {"TWord", "procedure SetRange(AStart, AEnd: integer)", WordSetRange},
    {"TWord", "procedure RangeInsertBefore(text: string)", WordRangeInsertBefore},
    {"TWord", "procedure RangeInsertAfter(text: string)", WordRangeInsertAfter},
    {"TWord", "procedure SaveAs(FileName: string)", WordSaveAs},
    {"TWord", "procedure ActiveDocumentClose", WordActiveDocumentClose},
    {"TWord", "procedure Quit", WordQuit},

    {"TRegExp", "constructor Create(const RegExp: string)", RegExpCreate},
    {"TRegExp", "procedure Free", RegExpFree},
    {"TRegExp", "procedure Destroy", RegExpFree},
    {"TRegExp", "function Exec: boolean", RegExpExec},
    {"TRegExp", "function ExecNext: boolean", RegExpExecNext},
};

// A row with nullptr as setter is read-only to scripts: Connected and Match here.
const PropertyRow kProperties[] = {
    {"TTurboSmsUa", "Connected", "boolean", TurboSmsGetConnected, nullptr},
    {"TWord", "Visible", "boolean", WordGetVisible, WordSetVisible},
    {"TRegExp", "InputString", "String", RegExpGetInputString, RegExpSetInputString},
    {"TRegExp", "Match", "TStringList", RegExpGetMatch, nullptr},
};

} // namespace

// The group is exported for registration with its three tables; all the handlers above stay in the
// anonymous namespace.
const Group kServiceClassesGroup{
    .name = "service classes",
    .classes = kClasses,
    .methods = kMethods,
    .properties = kProperties,
};

} // namespace quorix::script
