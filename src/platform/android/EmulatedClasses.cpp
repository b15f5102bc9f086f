// The emulated Android classes: intents, URIs, the build version and the engine's player class.
#include "platform/android/EmulatedClass.h"

#include "platform/android/ShareRecordFile.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/ShareSheet.h"

namespace ds {

namespace {

// The app reads these texts through static fields such as ACTION_SEND, while startActivity
// compares actions and looks up extras by the same constants, so both sides must keep using one
// definition.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";

// A function static, so the list exists from its first use, whatever order the units are
// initialised in.
std::vector<ShareRecord>& shares() {
    static std::vector<ShareRecord> s;
    return s;
}

// A null value fails here too, since it holds no string; callers that accept null test for it
// first. The result refers into v and lasts no longer than v does.
const std::string& stringArg(const EmulatedClass& cls, const std::string& method, const AndroidValue& v) {
    if (!std::holds_alternative<std::string>(v.data))
        throw BridgeError("java.lang.NoSuchMethodError: " + method + " in class " + cls.name + " takes a java.lang.String");
    return v.asString();
}

// The string form of a value as Android would put it into a record: URIs as their text.
std::string textOf(const AndroidValue* v) {
    // A missing extra and a null one both give an empty text. An object with a "uri" field gives
    // that text and another object its class name; true becomes "true", and a double gets six
    // decimals, 1.5 becoming "1.500000".
    if (!v || v->isNull()) return {};
    if (auto* s = std::get_if<std::string>(&v->data)) return *s;
    if (auto* o = std::get_if<AndroidObject>(&v->data)) {
        auto it = o->instance()->fields.find("uri");
        if (it != o->instance()->fields.end()) return it->second.asString();
        return o->className();
    }
    if (auto* i = std::get_if<int>(&v->data)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v->data)) return *b ? "true" : "false";
    return std::to_string(std::get<double>(v->data));
}

// Setters may store an explicit null, so a field that is present but null reads as empty, just
// like one that was not set.
std::string fieldText(const AndroidInstance& self, const std::string& name) {
    auto it = self.fields.find(name);
    return it == self.fields.end() || it->second.isNull() ? std::string() : it->second.asString();
}

// The null test has to come before className, which needs an object behind the handle.
bool isIntent(const AndroidValue& v) {
    auto* o = std::get_if<AndroidObject>(&v.data);
    return o && !o->isNull() && o->className() == kIntent;
}

// The file is written first so that its path is part of the record that is kept and logged. A
// failed write is logged and leaves file empty, but the share still goes on to the list and the
// sheet.
void recordShare(ShareRecord record) {
    const std::string& data = Application::persistentDataPath();
    if (!data.empty()) {
        std::string error;
        record.file = writeShareRecordFile(record, data + "/shares", error);
        if (record.file.empty()) logError("ANDROID: cannot write the share record: " + error);
    }
    const std::string route = record.throughChooser ? "through chooser \"" + record.chooserTitle + "\"" : "directly";
    logInfo("ANDROID: share " + record.type + " \"" + record.text + "\" with " + record.stream + " " + route +
            (record.file.empty() ? "" : ", recorded in " + record.file));
    std::string image = record.stream;
    if (image.rfind("file://", 0) == 0) image.erase(0, 7);
    // Filled before the record is moved into the list, because its strings are not to be read
    // after that move.
    ShareSheetContent sheet{record.text, image, record.chooserTitle, {}};
    shares().push_back(std::move(record));
    presentShareSheet(sheet);
}

// Gives a new handle to the same object, which lets setter calls be chained. The instance must be
// owned by a shared_ptr, or shared_from_this throws.
AndroidValue self(AndroidInstance& instance) { return AndroidObject(instance.shared_from_this()); }

// A setter that stores a string (or null) and returns the object, and its getter.
void addStringProperty(EmulatedClass& c, const std::string& setter, const std::string& getter, const std::string& field) {
    // The names are captured by value: the lambda lives on in the class table after the parameters
    // of addStringProperty are gone.
    c.methods[setter] = [setter, field](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, setter, args, 1);
        s.fields[field] = args[0].isNull() ? AndroidValue() : AndroidValue(stringArg(*s.cls, setter, args[0]));
        return self(s);
    };
    c.methods[getter] = [getter, field](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, getter, args, 0);
        auto it = s.fields.find(field);
        return it == s.fields.end() ? AndroidValue() : it->second;
    };
}

EmulatedClass makeIntent() {
    EmulatedClass c;
    c.name = kIntent;
    for (auto [field, value] : {std::pair{"ACTION_SEND", kActionSend}, std::pair{"ACTION_VIEW", kActionView},
                                std::pair{"ACTION_CHOOSER", kActionChooser}, std::pair{"EXTRA_STREAM", kExtraStream},
                                std::pair{"EXTRA_TEXT", kExtraText}, std::pair{"EXTRA_SUBJECT", kExtraSubject},
                                std::pair{"EXTRA_INTENT", kExtraIntent}, std::pair{"EXTRA_TITLE", kExtraTitle}})
        c.staticFields[field] = [v = value] { return AndroidValue(v); }; // a copy: older clang cannot capture a binding
    c.constructor = [](AndroidInstance& self, const AndroidArgs& args) {
        // Reached with two or more arguments, so this count check throws. With none the action
        // stays unset; with one it must be a string, and null is refused.
        if (args.size() > 1) expectArgCount(*self.cls, "<init>", args, 1);
        if (args.size() == 1) self.fields["action"] = stringArg(*self.cls, "<init>", args[0]);
    };
    addStringProperty(c, "setAction", "getAction", "action");
    addStringProperty(c, "setType", "getType", "type");
    c.methods["putExtra"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "putExtra", args, 2);
        const std::string& key = stringArg(*s.cls, "putExtra", args[0]);
        // A key occurs once at most: putting "a", "b" and then "a" again leaves "b", "a" with the
        // new value last. key refers into args, not into extras, so erasing does not invalidate
        // it.
        std::erase_if(s.extras, [&](const auto& e) { return e.first == key; });
        s.extras.emplace_back(key, args[1]);
        return self(s);
    };
    c.methods["getStringExtra"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "getStringExtra", args, 1);
        const AndroidValue* v = s.extra(stringArg(*s.cls, "getStringExtra", args[0]));
        // An extra of another type, such as a Uri object, reads as null instead of throwing.
        return v && std::holds_alternative<std::string>(v->data) ? *v : AndroidValue();
    };
    c.staticMethods["createChooser"] = [](const AndroidArgs& args) {
        // Looked up when called, not while the class is being built: makeIntent runs inside the
        // initialisation of the table that findEmulatedClass returns from, and asking for it there
        // would re-enter that initialisation.
        const EmulatedClass& intent = *findEmulatedClass(kIntent);
        expectArgCount(intent, "createChooser", args, 2);
        if (!isIntent(args[0]))
            throw BridgeError("java.lang.NoSuchMethodError: createChooser in class android.content.Intent takes an Intent");
        AndroidObject chooser = newInstance(intent);
        chooser.instance()->fields["action"] = kActionChooser;
        // Stores a handle, not a copy of the intent, so extras put on the target after this call
        // are still seen when the chooser is started.
        chooser.instance()->extras.emplace_back(kExtraIntent, args[0]);
        chooser.instance()->extras.emplace_back(
            kExtraTitle, args[1].isNull() ? AndroidValue() : AndroidValue(stringArg(intent, "createChooser", args[1])));
        return AndroidValue(chooser);
    };
    return c;
}

EmulatedClass makeUri() {
    EmulatedClass c;
    c.name = kUri;
    c.staticMethods["parse"] = [](const AndroidArgs& args) {
        const EmulatedClass& uri = *findEmulatedClass(kUri);
        expectArgCount(uri, "parse", args, 1);
        if (args[0].isNull()) throw BridgeError("java.lang.NullPointerException: Uri.parse of null");
        AndroidObject object = newInstance(uri);
        // The text is kept as given, without a check of its form; a Uri has no constructor, so
        // parse is what sets this field for toString and getScheme.
        object.instance()->fields["uri"] = stringArg(uri, "parse", args[0]);
        return AndroidValue(object);
    };
    c.methods["toString"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "toString", args, 0);
        return s.fields["uri"];
    };
    c.methods["getScheme"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "getScheme", args, 0);
        const std::string& text = s.fields["uri"].asString();
        const size_t colon = text.find(':');
        return colon == std::string::npos ? AndroidValue() : AndroidValue(text.substr(0, colon));
    };
    return c;
}

EmulatedClass makeBuildVersion() {
    EmulatedClass c;
    c.name = "android.os.Build$VERSION";
    // Read from the device on each access, so the value is not fixed when the table is built.
    c.staticFields["SDK_INT"] = [] { return AndroidValue(Application::device().androidSdkLevel); };
    return c;
}

EmulatedClass makeActivity() {
    EmulatedClass c;
    c.name = "org.doorsight.engine.PlayerActivity";
    c.methods["startActivity"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "startActivity", args, 1);
        if (!isIntent(args[0])) throw BridgeError("java.lang.NullPointerException: startActivity needs an Intent");
        // A plain pointer is enough, as args keeps the intent alive for the whole call, and
        // through its extras a chooser's target too.
        const AndroidInstance* intent = args[0].asObject().instance().get();
        ShareRecord record;
        if (fieldText(*intent, "action") == kActionChooser) {
            record.throughChooser = true;
            record.chooserTitle = textOf(intent->extra(kExtraTitle));
            const AndroidValue* target = intent->extra(kExtraIntent);
            if (!target || !isIntent(*target))
                throw BridgeError("android.content.ActivityNotFoundException: the chooser has no intent to offer");
            // From here on action, type and extras come from the wrapped intent; the title was
            // read before from the chooser. Just one level is unwrapped, so a chooser inside a
            // chooser fails the action test below.
            intent = target->asObject().instance().get();
        }
        record.action = fieldText(*intent, "action");
        // Sending is the one action this activity handles; ACTION_VIEW or an intent without an
        // action throws before anything is recorded.
        if (record.action != kActionSend)
            throw BridgeError("android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" +
                              record.action + " }");
        record.type = fieldText(*intent, "type");
        record.text = textOf(intent->extra(kExtraText));
        record.stream = textOf(intent->extra(kExtraStream));
        recordShare(std::move(record));
        return AndroidValue();
    };
    c.methods["getPackageName"] = [](AndroidInstance& s, const AndroidArgs& args) {
        expectArgCount(*s.cls, "getPackageName", args, 0);
        return AndroidValue("org.doorsight.app");
    };
    return c;
}

EmulatedClass makePlayer() {
    EmulatedClass c;
    c.name = kPlayerClass;
    c.staticFields[kCurrentActivityField] = [] {
        // Made at the first read and kept, so later reads return handles to the same activity.
        // Waiting until then also lets the class table be complete before it is searched.
        static AndroidObject activity = newInstance(*findEmulatedClass("org.doorsight.engine.PlayerActivity"));
        return AndroidValue(activity);
    };
    return c;
}

} // namespace

const EmulatedClass* findEmulatedClass(const std::string& name) {
    // Built once, at the first lookup, and not changed afterwards. Instances hold plain pointers
    // to these entries, which stay valid because map nodes do not move.
    static const std::map<std::string, EmulatedClass> classes = [] {
        std::map<std::string, EmulatedClass> m;
        for (EmulatedClass c : {makeIntent(), makeUri(), makeBuildVersion(), makeActivity(), makePlayer()})
            m.emplace(c.name, std::move(c));
        return m;
    }();
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
}

// Refers to the live list: later shares appear in it, and clearRecordedShares empties it for
// whoever holds the reference.
const std::vector<ShareRecord>& recordedShares() { return shares(); }
void clearRecordedShares() { shares().clear(); }

} // namespace ds
