/*
 * Parses JSON text or files and reports faults as DataError with a line and column where one is
 * known. readDataFile calls parseJsonFile, which passes the file's contents to parseJsonText.
 * There the library's parser sends its events to a BoundedBuilder, which builds the document and
 * records a fault instead of throwing. Only after a failure is the text scanned again to turn the
 * fault into a line and column.
 */
#include "engine/core/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

namespace {

std::string lineColumn(std::size_t line, std::size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first passes `limit`, for the error line; strings are skipped as JSON lexes them.
std::string deepestOpening(std::string_view text, int limit) {
    // Mirrors the count in BoundedBuilder::deeper, so both stop at the same opening: with a limit
    // of 256, the 257th still open.
    int depth = 0;
    std::size_t line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            // An escaped quote must not end the string, or brackets inside the text would be
            // counted as nesting.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return lineColumn(line, column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return lineColumn(line, column);
}

// nlohmann's messages start with an "[json.exception.…]" tag and repeat the position.
std::string plainMessage(const std::exception& e) {
    std::string m = e.what();
    // Cutting here drops the tag and the library's own position together, as both stand before
    // these words.
    if (auto p = m.find("syntax error"); p != std::string::npos) return m.substr(p);
    if (m.starts_with("[json.exception."))
        if (auto end = m.find("] "); end != std::string::npos) m.erase(0, end + 2);
    return m;
}

// Builds the document as nlohmann's own DOM builder does, refusing nesting past the limit at the
// opening that passes it and keeping the first fault instead of throwing it.
class BoundedBuilder {
public:
    // The false turns off exceptions in the library's builder. It writes straight into root, which
    // must outlive this object.
    explicit BoundedBuilder(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    // The depth test runs first, so a refused container never reaches dom_; the false result stops
    // the parser.
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        // Leaving a container gives its level back, so siblings do not add up: [[1],[2]] reaches
        // depth 2, not 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    // Called by the parser on a fault; byte is the number of characters read so far. For [1e999]
    // that is 6 and the token has 5 characters, so byte_ becomes 6 + 1 - 5 = 2, the place of the
    // 1. The size comparison keeps the unsigned subtraction from wrapping.
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
        // A syntax error is placed at its last character read, a number at its first.
        byte_ = e.id == 406 && byte + 1 > token.size() ? byte + 1 - token.size() : byte;
        if (e.id == 406) problem_ = "number out of range: " + plainMessage(e);  // beyond a double
        else problem_ = "malformed JSON: " + plainMessage(e);
        failed_ = true;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return failed_; }
    const std::string& problem() const { return problem_; }
    std::size_t byte() const { return byte_; }  // just past the fault

private:
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        // byte_ stays 0 on this path, so parseJsonText finds the position with deepestOpening
        // instead.
        tooDeep_ = failed_ = true;
        problem_ = "nested too deep: more than " + std::to_string(kMaxJsonDepth) + " arrays and objects inside one another";
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false, failed_ = false;
    std::string problem_;
    std::size_t byte_ = 0;
};

std::string lineColumnAt(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return lineColumn(line, column);
}

}  // namespace

json parseJsonText(std::string_view text) {
    // Checked before parsing starts; a text of exactly the limit still passes. The shift by 20
    // turns bytes into the MB shown.
    if (text.size() > kMaxJsonBytes)
        throw DataError("", "the file is larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB");
    json doc;
    BoundedBuilder builder(doc);
    bool ok = false;
    try {
        // The parser is strict by default, so text left over after the document is a fault too.
        ok = json::sax_parse(text, &builder);
    } catch (const json::exception& e) {
        // The parser reports through parse_error; anything else it raises is still a fault of the text.
        throw DataError("", "malformed JSON: " + plainMessage(e));
    }
    if (ok && !builder.failed()) return doc;
    if (builder.tooDeep()) throw DataError(deepestOpening(text, kMaxJsonDepth), builder.problem());
    // The builder's position is one past the fault, hence the minus one below. In [1,x] the x is
    // the fourth character read, so offset 3 gives column 4. Zero is kept as it is, since the
    // subtraction would wrap.
    const std::size_t byte = builder.byte();
    throw DataError(lineColumnAt(text, byte > 0 ? byte - 1 : 0), builder.problem().empty() ? "malformed JSON" : builder.problem());
}

json parseJsonFile(const std::string& path) {
    // Binary mode keeps line endings as stored, so positions match the bytes of the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("", "cannot read the file");
    std::ostringstream buf;
    // An empty file gives an empty text, which the parser then refuses as malformed.
    buf << in.rdbuf();
    return parseJsonText(buf.str());
}

std::string dataErrorLine(const std::string& path, const DataError& e) {
    // An empty location is left out with its colon, giving "path: cannot read the file".
    return path + ": " + (e.location().empty() ? "" : e.location() + ": ") + e.what();
}

std::optional<json> readDataFile(const std::string& path, Log& log) {
    try {
        return parseJsonFile(path);
    } catch (const DataError& e) {
        // Only DataError is handled here; other exceptions, such as running out of memory, pass to
        // the caller.
        log.error(dataErrorLine(path, e));
    }
    return std::nullopt;
}

}  // namespace eng
