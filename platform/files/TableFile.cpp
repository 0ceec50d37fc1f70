/*
 * Reads and writes tab-separated tables, one row per line. Writing escapes each field, joins the
 * fields with tabs and hands the whole text to an atomic replace. Reading splits each line and
 * undoes the escapes, skipping blank lines and lines that begin with '#'.
 */
#include "platform/files/TableFile.h"

#include <fstream>

#include "platform/files/AtomicFile.h"

namespace platform {

namespace {

// Only backslash, tab, CR and LF are escaped, which is enough that no field can split a row or a
// line.
std::string Escape(const std::string& field)
{
    std::string out;
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitRow(const std::string& line)
{
    // Starts with one empty field, so a line without tabs gives one field and "a\t" gives two, the
    // second empty.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char e = line[++i];
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

TableRows ReadTableFile(const std::filesystem::path& file)
{
    TableRows rows;
    // A file that cannot be opened reads as no rows.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Strips a trailing CR so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty row, or a row whose first field begins with '#', is written out but skipped
        // when read back.
        if (line.empty() || line[0] == '#')
            continue;
        rows.push_back(SplitRow(line));
    }
    return rows;
}

bool WriteTableFile(const std::filesystem::path& file, const TableRows& rows, std::filesystem::perms mode)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i ? "\t" : "") + Escape(row[i]);
        text += '\n';
    }
    return ReplaceFileAtomically(file, text, static_cast<mode_t>(mode));
}

} // namespace platform
