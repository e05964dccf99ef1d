/*
 * Splits CSV text into records in one forward pass: characters gather in `field`, a comma moves it
 * into `record`, and a line break moves that into `rows`. The first quoting error ends the parse,
 * with the records read so far left in `rows`.
 */
#include "engine/i18n/Csv.h"

namespace engine {

bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error) {
    rows.clear();
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // UTF-8 mark
    std::vector<std::string> record;
    std::string field;
    int line = 1;
    size_t i = 0;
    bool atFieldStart = true;
    auto endRecord = [&] {
        record.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(record));
        record.clear();
        atFieldStart = true;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (atFieldStart && c == '"') {
            // Kept because an unclosed quote runs to the end of the text, far from where it was
            // opened.
            const int startLine = line;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    error = "line " + std::to_string(startLine) + ": quoted field is not closed";
                    return false;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                field += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                error = "line " + std::to_string(line) + ": text after a closing quote";
                return false;
            }
            // Marks the field as present even when it is empty, so a text of just "" still yields
            // a record.
            atFieldStart = false;
            continue;
        }
        if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one break; a lone CR also ends the record.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            ++line;
            endRecord();
        } else if (c == '"') {
            error = "line " + std::to_string(line) + ": quote inside an unquoted field";
            return false;
        } else {
            field += c;
            atFieldStart = false;
            ++i;
        }
    }
    // Closes a last record with no line break after it: "a," still holds "a" and gains a second,
    // empty field, while "a\n" leaves nothing pending.
    if (!atFieldStart || !record.empty()) endRecord();
    return true;
}

} // namespace engine
