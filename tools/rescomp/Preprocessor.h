#pragma once
// The C preprocessor subset that .rc files and resource.h use: #include, #define of object-like
// macros, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif and #pragma code_page. Comments are
// dropped and macros expanded, leaving one token stream.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/rescomp/Token.h"

namespace rescomp {

class Preprocessor {
public:
    std::vector<Token> Run(const std::filesystem::path& file);
    // Every file read, the .rc and its headers, in the order they were opened.
    const std::vector<std::filesystem::path>& Files() const { return files; }

private:
    struct Condition {
        bool active;     // this branch is taken
        bool taken;      // some branch of this #if was taken
        bool parentActive;
    };

    void ProcessFile(const std::filesystem::path& file, int depth);
    void Directive(const std::string& text, const std::shared_ptr<const std::string>& file, int line,
                   const std::filesystem::path& folder, int depth);
    std::vector<Token> Lex(const std::string& text, const std::shared_ptr<const std::string>& file, int line);
    void Expand(const Token& token, std::vector<Token>& out, std::set<std::string>& expanding);
    bool Evaluate(const std::string& text, const std::shared_ptr<const std::string>& file, int line);
    bool Active() const { return conditions.empty() || conditions.back().active; }

    std::map<std::string, std::vector<Token>> macros;
    std::vector<Condition> conditions;
    std::vector<Token> output;
    std::vector<std::filesystem::path> files;
    unsigned codePage = 65001;
};

} // namespace rescomp
