/*
 * Parses JSON text into a value and gives failures a line and column. parse() runs the library's
 * event parser over the text; Builder receives the events and fills the value in place, keeping a
 * stack of the containers still open. An event that returns false stops the parser, and parse()
 * then works out the place and wording of the error from what Builder recorded. Both
 * parseJsonText() overloads go through parse(); the ordered one also collects repeated keys.
 */
#include "platform/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <utility>

namespace ds {
namespace {

// Builds the value from the parser's events, the way the library's own builder does, but without
// its per-container callbacks (which rescan the parent after every value): linear in the text.
template <class Json> class Builder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;
    static constexpr bool kOrdered = std::is_same_v<Json, nlohmann::ordered_json>;

    Builder(Json& root, std::vector<std::vector<std::string>>* duplicates) : root_(root), duplicates_(duplicates) {}

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(number_integer_t v) { return add(v); }
    bool number_unsigned(number_unsigned_t v) { return add(v); }
    bool number_float(number_float_t v, const string_t&) { return add(v); }
    bool string(string_t& v) { return add(std::move(v)); }
    bool binary(binary_t& v) { return add(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k) {
        Level& level = levels_.back();
        if constexpr (kOrdered) {
            // the ordered map finds keys one by one: an index keeps large objects linear
            auto& members = level.members;
            if (members.size() >= 16 && level.index.empty())
                for (size_t i = 0; i < members.size(); ++i) level.index.emplace(members[i].first, i);
            size_t at = members.size();
            if (members.size() >= 16) {
                // emplace() leaves a known key alone and returns its position, and gives a new key
                // the position it is about to take. With 16 members, a new key gets 16 and is
                // appended below; one already stored at 3 gets 3 and counts as a repeat.
                at = level.index.emplace(k, members.size()).first->second;
            } else {
                for (size_t i = 0; i < members.size(); ++i)
                    if (members[i].first == k) at = i;
            }
            if (at < members.size()) {
                if (duplicates_) duplicates_->push_back(pathTo(k));
            } else {
                members.emplace_back(std::move(k), nullptr);
            }
            // Taken after the append, since a growing vector moves its members. The list grows
            // again at this object's next key at the earliest, when the value is complete.
            level.key = &members[at].first;
            level.slot = &members[at].second;
        } else {
            auto& object = level.value->template get_ref<typename Json::object_t&>();
            // A repeated key keeps its existing entry, and slot then lets the later value
            // overwrite the earlier one.
            auto it = object.emplace(std::move(k), nullptr).first;
            level.key = &it->first;
            level.slot = &it->second;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        position_ = position;
        token_ = token;
        message_ = e.what();
        id_ = e.id;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t position() const { return position_; }
    const std::string& token() const { return token_; }
    const std::string& message() const { return message_; }
    int id() const { return id_; }

private:
    struct Level {
        // The container, already stored in its parent or as the root. The parent gains no further
        // values until this level closes, so the pointer holds. An ordered object stays empty here
        // until close().
        Json* value = nullptr;
        const std::string* key = nullptr; // objects: the key being read
        Json* slot = nullptr;             // and where its value goes
        // an ordered object's members, moved into it when it closes: the map's own entries have
        // const keys, so each time it grows it would copy every value
        std::vector<std::pair<std::string, Json>> members;
        std::unordered_map<std::string, size_t> index; // keys of large ordered objects
    };

    // Puts a value where the innermost open container expects it and returns its address: the root
    // when nothing is open, the end of a list, or the slot that key() prepared.
    Json* place(Json&& v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& level = levels_.back();
        if (level.value->is_array()) {
            auto& list = level.value->template get_ref<typename Json::array_t&>();
            list.push_back(std::move(v));
            return &list.back();
        }
        *level.slot = std::move(v);
        return level.slot;
    }
    template <class V> bool add(V&& v) {
        place(Json(std::forward<V>(v)));
        return true;
    }
    bool open(Json&& container) {
        // The root container counts as the first level, so 512 may be open at once and the 513th
        // is refused. The parser does not call parse_error() after a false from here, hence the
        // flag.
        if (levels_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        Level level;
        // place() must run before the push: it stores into the top level, which still has to be
        // the parent.
        level.value = place(std::move(container));
        levels_.push_back(std::move(level));
        return true;
    }
    bool close() {
        if constexpr (kOrdered) {
            Level& level = levels_.back();
            if (level.value->is_object()) {
                // Filling the underlying list directly skips the map's search for each key; that
                // works because key() has already merged repeats.
                auto& entries = static_cast<typename Json::object_t::Container&>(
                    level.value->template get_ref<typename Json::object_t&>());
                entries.reserve(level.members.size());
                for (auto& [k, v] : level.members) entries.emplace_back(std::move(k), std::move(v));
            }
        }
        levels_.pop_back();
        return true;
    }
    std::vector<std::string> pathTo(const std::string& k) const {
        std::vector<std::string> path;
        for (size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& level = levels_[i];
            // A list's current element is already in it, so its index is size() - 1. In
            // {"a":[{"x":1,"x":2}]} the repeated key has the path "a", "0", "x".
            path.push_back(level.value->is_array() ? std::to_string(level.value->size() - 1) : *level.key);
        }
        path.push_back(k);
        return path;
    }

    Json& root_;
    std::vector<std::vector<std::string>>* duplicates_;
    std::vector<Level> levels_;
    bool tooDeep_ = false;
    std::size_t position_ = 0;
    std::string token_, message_;
    int id_ = 0;
};

// Where the first list or object deeper than the limit opens; strings and comments skipped.
size_t tooDeepAt(std::string_view text) {
    // The parser's start events carry no position, so the text is scanned again for the bracket
    // that went over the limit.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == text.npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

void locate(std::string_view text, size_t offset, JsonTextError& error) {
    offset = std::min(offset, text.size());
    error.line = 1;
    error.column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
}

template <class Json>
bool parse(std::string_view text, Json& out, JsonTextError& error, std::vector<std::vector<std::string>>* duplicates) {
    Builder<Json> builder(out, duplicates);
    // The last two arguments refuse anything after the value and let comments through.
    if (Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, true)) return true;
    // Builder writes straight into out, so a failure can leave a half-built value there to
    // discard.
    out = Json();
    if (builder.tooDeep()) {
        locate(text, tooDeepAt(text), error);
        error.message = "lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // the position counts the characters read, the offending one included; a number that
    // overflows is located at its start
    const size_t read = builder.position();
    size_t offset = read ? read - 1 : 0;
    // For "[1e400]" 6 characters are read and the token has 5, so the offset is 1, where the
    // number begins.
    if (builder.id() == 406 && read >= builder.token().size()) offset = read - builder.token().size();
    locate(text, offset, error);
    // The library's own prefix with its position is cut off, since line and column are returned
    // separately.
    std::string message = builder.message();
    // "[json.exception.parse_error.101] parse error at line 3, column 19: syntax error ..."
    if (size_t colon = message.find(": "); colon != std::string::npos && builder.id() < 400) message.erase(0, colon + 2);
    else if (size_t bracket = message.find("] "); bracket != std::string::npos) message.erase(0, bracket + 2);
    // the parser reads a NUL byte as the end of the text
    if (offset < text.size() && text[offset] == '\0')
        if (size_t end = message.find("end of input"); end != std::string::npos) message.replace(end, 12, "NUL byte");
    error.message = std::move(message);
    return false;
}

} // namespace

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
    JsonTextError e;
    if (parse(text, out, e, nullptr)) return true;
    error = "parse error at line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " + e.message;
    return false;
}

bool parseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonTextError& error,
                   std::vector<std::vector<std::string>>& duplicateKeys) {
    return parse(text, out, error, &duplicateKeys);
}

} // namespace ds
