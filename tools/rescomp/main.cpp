// brimvale-rc: compiles an .rc file (and the headers it includes) into a C++ source of resource
// tables in Windows' binary layouts, run by the build for every resource set.
//
//   brimvale-rc INPUT.rc OUTPUT.cpp OUTPUT.h SYMBOL [DEPFILE]
//
// SYMBOL names the function that returns the set's module handle. Errors are printed as
// "file:line: error: message" and end with status 1, writing nothing.

#include <cctype>
#include <fstream>
#include <iostream>

#include "tools/rescomp/CompileError.h"
#include "tools/rescomp/CppWriter.h"
#include "tools/rescomp/Preprocessor.h"
#include "tools/rescomp/ResourceParser.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string DepfilePath(const std::filesystem::path& path)
{
    std::string out;
    for (char c : path.string()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: brimvale-rc INPUT.rc OUTPUT.cpp OUTPUT.h SYMBOL [DEPFILE]\n";
        return 2;
    }
    std::filesystem::path input = argv[1], source = argv[2], header = argv[3];
    std::string symbol = argv[4];
    bool identifier = !symbol.empty() && !std::isdigit(static_cast<unsigned char>(symbol[0]));
    for (char c : symbol)
        identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!identifier) {
        std::cerr << "brimvale-rc: '" << symbol << "' is not a C++ name\n";
        return 2;
    }

    rescomp::Preprocessor preprocessor;
    rescomp::ResourceList resources;
    std::vector<std::filesystem::path> inputs;
    try {
        std::vector<rescomp::Token> tokens = preprocessor.Run(input);
        rescomp::ResourceParser parser(tokens, resources);
        parser.Run();
        inputs = preprocessor.Files();
        inputs.insert(inputs.end(), parser.Files().begin(), parser.Files().end());
    } catch (const rescomp::CompileError& error) {
        std::cerr << error.file << ":" << error.line << ": error: " << error.message << "\n";
        return 1;
    }

    if (!WriteText(source, rescomp::ResourceSource(resources, symbol, input)) ||
        !WriteText(header, rescomp::ResourceHeader(symbol, input))) {
        std::cerr << "brimvale-rc: cannot write " << source.string() << " or " << header.string() << "\n";
        return 1;
    }
    if (argc == 6) {
        std::string depfile = DepfilePath(source) + ":";
        for (const auto& file : inputs)
            depfile += " " + DepfilePath(std::filesystem::absolute(file));
        if (!WriteText(argv[5], depfile + "\n")) {
            std::cerr << "brimvale-rc: cannot write " << argv[5] << "\n";
            return 1;
        }
    }
    return 0;
}
