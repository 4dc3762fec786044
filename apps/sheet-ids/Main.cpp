// sheet-ids: writes a C++ header of id constants for the rows of a sheet data asset.
#include "engine/app/BuildInfo.h"
#include "data/sheet/RSDAsset.h"
#include "data/sheet/SheetDataIdGenerator.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a C++ header of id constants for the rows of a sheet data asset."};
    app.set_version_flag("--version", Engine::VersionLine("sheet-ids"));
    std::string assetPath, className, namespaceName, outputPath;
    Kestra::Sheet::SheetIdStyle style = Kestra::Sheet::SheetIdStyle::Enumeration;
    app.add_option("asset", assetPath, "The sheet data asset file (JSON)")->required()->check(CLI::ExistingFile);
    app.add_option("-c,--class", className, "Name of the generated type (default: the asset's id lookup file name)");
    app.add_option("-s,--style", style, "enum: enumeration members; strings: string constants holding the ids")
        ->transform(CLI::CheckedTransformer(std::map<std::string, Kestra::Sheet::SheetIdStyle>{
            {"enum", Kestra::Sheet::SheetIdStyle::Enumeration}, {"strings", Kestra::Sheet::SheetIdStyle::Constants}}));
    app.add_option("-n,--namespace", namespaceName, "Namespace of the generated type (default: none)");
    app.add_option("-o,--output", outputPath, "Header to write (default: <class>.h in the current folder)");
    CLI11_PARSE(app, argc, argv);

    std::optional<std::string> text = ReadFile(assetPath);
    if (!text) {
        std::cerr << "sheet-ids: cannot read " << assetPath << "\n";
        return 1;
    }
    auto asset = Kestra::Sheet::RSDAsset::Read(*text, assetPath);
    if (!asset) return 1;
    auto ids = Kestra::Sheet::SheetDataIdGenerator::ReadIds(asset->CachedJsonData(), asset->SheetDescriptions(), assetPath);
    if (!ids) return 1;
    if (className.empty()) className = asset->IdLookupFileName();
    if (outputPath.empty()) outputPath = className + ".h";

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
