// sheet-ids: writes a C++ header of id constants for the rows of a sheet data asset.
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "data/sheet/RSDAsset.h"
#include "data/sheet/SheetDataIdGenerator.h"


#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string, which is
// left for the asset reader to judge.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Opening with trunc empties an existing file at once, so call this only when the new text is
// complete.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing by hand writes out what is still buffered, so a full disk, for example, sets the
    // stream's fail state in time for the return value. The destructor would hide it.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app({.description = "Writes a C++ header of id constants for the rows of a sheet data asset.",
                             .version = Engine::VersionLine("sheet-ids")});
    // Empty strings mean the option was not given; className and outputPath are filled in from the
    // asset further down. The default style must stay one of the values OneOf accepts.
    std::string assetPath, className, namespaceName, outputPath, styleName = "enum";
    app.Add("asset", assetPath, "The sheet data asset file (JSON)").Required().ExistingFile();
    app.Add("-c,--class", className, "Name of the generated type (default: the asset's id lookup file name)");
    app.Add("-s,--style", styleName, "enum: enumeration members; strings: string constants holding the ids")
        .OneOf({"enum", "strings"});
    app.Add("-n,--namespace", namespaceName, "Namespace of the generated type (default: none)");
    app.Add("-o,--output", outputPath, "Header to write (default: <class>.h in the current folder)");
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;
    // OneOf has let only two values through, so whatever is not "strings" is "enum" here.
    const Kestra::Sheet::SheetIdStyle style =
        styleName == "strings" ? Kestra::Sheet::SheetIdStyle::Constants : Kestra::Sheet::SheetIdStyle::Enumeration;

    std::optional<std::string> text = ReadFile(assetPath);
    if (!text) {
        std::cerr << "sheet-ids: cannot read " << assetPath << "\n";
        return 1;
    }
    auto asset = Kestra::Sheet::RSDAsset::Read(*text, assetPath);
    if (!asset) return 1;
    auto ids = Kestra::Sheet::SheetDataIdGenerator::ReadIds(asset->CachedJsonData(), asset->SheetDescriptions(), assetPath);
    if (!ids) return 1;
    // The class name must be settled before the output path, which is built from it. With neither
    // option given, a lookup file name of ItemIds leads to ItemIds.h; with only -c Foo the header
    // is Foo.h.
    if (className.empty()) className = asset->IdLookupFileName();
    if (outputPath.empty()) outputPath = className + ".h";

    // Generates the whole header in memory, so the output file is still untouched when the
    // rejected ids are counted.
    Kestra::Sheet::GeneratedIds generated = Kestra::Sheet::SheetDataIdGenerator(className, *ids).Generate(style, namespaceName);
    // A header missing some ids would break code that names them; keep the previous one instead.
    if (generated.rejected > 0) {
        std::cerr << "sheet-ids: " << generated.rejected << " id(s) rejected; " << outputPath << " not written\n";
        return 1;
    }
    if (!WriteFile(outputPath, generated.source)) {
        std::cerr << "sheet-ids: cannot write " << outputPath << "\n";
        return 1;
    }
    std::cout << "sheet-ids: wrote " << outputPath << "\n";
    return 0;
}
