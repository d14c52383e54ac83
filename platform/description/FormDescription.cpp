#include "platform/description/FormDescription.h"

#include "platform/core/Exceptions.h"

namespace {

// The description is ASCII text, classified here without the C library's
// locale-aware calls, which cost a call per character of the picture data.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || IsDigit(text[0])) return false;
    for (char c : text)
        if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '.') return false;
    return true;
}

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Digits only, at most limit; false for anything else.
bool ParseDecimal(std::string_view digits, long long limit, long long& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        if (value > limit) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

class Parser {
public:
    explicit Parser(std::string_view text) : rest_(text) {}

    ObjectDescription ParseRoot() {
        if (!NextLine()) Fail("the description is empty");
        ObjectDescription root = ParseObject();
        if (NextLine()) Fail("text after the last 'end'");
        return root;
    }

private:
    bool NextLine() {
        while (!rest_.empty()) {
            const auto end = rest_.find('\n');
            line_ = Trim(rest_.substr(0, end));
            rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
            ++lineNumber_;
            if (!line_.empty()) return true;
        }
        line_ = {};
        return false;
    }

    [[noreturn]] void Fail(const std::string& what) const { FailDescription(lineNumber_, what); }

    // The current line is "object Name: Class".
    ObjectDescription ParseObject() {
        if (line_.substr(0, 7) != "object ") Fail("expected 'object Name: Class'");
        const auto header = line_.substr(7);
        const auto colon = header.find(':');
        ObjectDescription object;
        object.line = lineNumber_;
        object.name = std::string(Trim(header.substr(0, colon)));
        if (colon == std::string_view::npos || !IsIdentifier(object.name))
            Fail("expected 'object Name: Class'");
        object.className = std::string(Trim(header.substr(colon + 1)));
        if (!IsIdentifier(object.className)) Fail("expected a class name");

        while (true) {
            if (!NextLine()) Fail("missing 'end' of " + object.name);
            if (line_ == "end") return object;
            if (line_.substr(0, 7) == "object ") {
                object.children.push_back(ParseObject());
                continue;
            }
            const auto equals = line_.find('=');
            if (equals == std::string_view::npos) Fail("expected 'Property = value'");
            const std::string name(Trim(line_.substr(0, equals)));
            if (!IsIdentifier(name)) Fail("expected a property name");
            object.properties.emplace_back(name, ParseValue(Trim(line_.substr(equals + 1))));
        }
    }

    PropertyValue ParseValue(std::string_view text) {
        PropertyValue value;
        if (text.empty()) Fail("missing value");
        const char first = text[0];
        if (first == '-' || IsDigit(first)) {
            value.kind = PropertyValue::Kind::Integer;
            if (!ParseDecimal(first == '-' ? text.substr(1) : text, 1000000000, value.integer))
                Fail("bad number");
            if (first == '-') value.integer = -value.integer;
        } else if (first == '\'' || first == '#') {
            value.kind = PropertyValue::Kind::String;
            value.text = ParseString(text);
        } else if (first == '[') {
            value.kind = PropertyValue::Kind::Set;
            if (text.back() != ']') Fail("missing ']'");
            auto items = text.substr(1, text.size() - 2);
            while (!Trim(items).empty()) {
                const auto comma = items.find(',');
                const auto item = Trim(items.substr(0, comma));
                if (!IsIdentifier(item)) Fail("bad set element");
                value.items.emplace_back(item);
                items =
                    comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
            }
        } else if (first == '{') {
            value.kind = PropertyValue::Kind::Binary;
            value.text = ParseBinary(text.substr(1));
        } else {
            value.kind = PropertyValue::Kind::Identifier;
            if (!IsIdentifier(text)) Fail("bad value");
            value.text = std::string(text);
        }
        return value;
    }

    std::string ParseString(std::string_view text) {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '\'') {
                for (++at;; ++at) {
                    if (at >= text.size()) Fail("unterminated string");
                    if (text[at] == '\'') {
                        if (at + 1 < text.size() && text[at + 1] == '\'') {
                            out += '\'';
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    out += text[at];
                }
            } else if (text[at] == '#') {
                std::size_t end = ++at;
                while (end < text.size() && IsDigit(text[end])) ++end;
                long long code = 0;
                if (!ParseDecimal(text.substr(at, end - at), 0xFFFF, code) || code == 0)
                    Fail("bad character code");
                AppendUtf8(out, code);
                at = end;
            } else {
                Fail("bad string");
            }
        }
        return out;
    }

    // Hexadecimal pairs up to the closing brace, across lines.
    std::string ParseBinary(std::string_view text) {
        std::string bytes;
        bytes.reserve((text.size() + rest_.substr(0, rest_.find('}')).size()) / 2);
        int high = -1;
        while (true) {
            for (char c : text) {
                if (c == '}') {
                    if (high >= 0) Fail("odd number of hexadecimal digits");
                    return bytes;
                }
                if (IsSpace(c)) continue;
                const int digit = HexDigit(c);
                if (digit < 0) Fail("bad hexadecimal digit");
                if (high < 0) {
                    high = digit;
                } else {
                    bytes += static_cast<char>(high << 4 | digit);
                    high = -1;
                }
            }
            if (!NextLine()) Fail("missing '}'");
            text = line_;
        }
    }

    std::string_view rest_;
    std::string_view line_;
    int lineNumber_ = 0;
};

}  // namespace

ObjectDescription ParseFormDescription(std::string_view text) { return Parser(text).ParseRoot(); }

void FailDescription(int line, const std::string& what) {
    std::string number;
    do {
        number.insert(number.begin(), static_cast<char>('0' + line % 10));
        line /= 10;
    } while (line > 0);
    throw Exception("Invalid window description, line " + number + ": " + what);
}
