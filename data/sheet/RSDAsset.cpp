/*
 * Reads a sheet asset from its JSON file, turns its cached text into rows and answers lookups on
 * them. Read only stores the text; Init supplies the serializer and passes the text to
 * DeserializeData, which fills the parsed rows and the map from row class to sheet name. Lookups
 * by class go through that map first and then, like lookups by name, through Parsed. Until a
 * deserialization succeeds there are no rows, and the row lookups return null without logging.
 */
#include "data/sheet/RSDAsset.h"

#include "data/sheet/SheetJson.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Kestra::Sheet {
namespace {

using Json = SheetJson;

// A problem with the asset file, named by its key.
struct AssetFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key quietly yields the fallback, while a present value of the wrong type becomes an
// AssetFileError naming the key, which makes Read reject the whole file.
template <class T>
T Member(const Json& object, const char* key, T fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const Json::type_error&) {
        throw AssetFileError(std::string("'") + key + "' has the wrong type (" + it->type_name() + ")");
    }
}

// The dimension may be written as a number or a name, and a missing key means Rows. Other values
// throw instead of falling back to Rows.
Dimension ReadDimension(const Json& sheet) {
    auto it = sheet.find("_majorDimension");
    if (it == sheet.end() || *it == 0 || *it == "Rows") return Dimension::Rows;
    if (*it == 1 || *it == "Columns") return Dimension::Columns;
    throw AssetFileError("'_majorDimension' must be Rows (0) or Columns (1), not " + it->dump());
}

// A missing "_sheets" gives an asset without sheets, but a single malformed entry throws and so
// rejects the file.
std::vector<RSDSheetDesc> ReadSheets(const Json& root) {
    std::vector<RSDSheetDesc> sheets;
    auto list = root.find("_sheets");
    if (list == root.end()) return sheets;
    if (!list->is_array()) throw AssetFileError("'_sheets' must be an array");
    for (const Json& sheet : *list) {
        if (!sheet.is_object()) throw AssetFileError("every entry of '_sheets' must be an object");
        sheets.emplace_back(Member<std::string>(sheet, "_sheetName", ""), Member<std::string>(sheet, "_targetClass", ""),
                            ReadDimension(sheet), Member<std::vector<std::string>>(sheet, "_fieldNames", {}));
    }
    return sheets;
}

// The cached text may be kept as JSON text or, more readably, as the sheets' object itself.
std::string ReadCachedData(const Json& root) {
    auto it = root.find("_cachedJsonData");
    if (it == root.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // An object is turned back into text because the asset keeps its cache as text, which
    // DeserializeData parses later.
    if (it->is_object()) return it->dump();
    throw AssetFileError("'_cachedJsonData' must be JSON text or an object");
}

}  // namespace

RSDAsset::RSDAsset(RSDAssetSettings settings)
    : _name(std::move(settings.name)),
      _serverURL(std::move(settings.serverURL)),
      _spreadsheetId(std::move(settings.spreadsheetId)),
      _idLookupFileName(std::move(settings.idLookupFileName)),
      _sheets(std::move(settings.sheets)),
      _cachedJsonData(std::move(settings.cachedJsonData)),
      _request(settings.request) {}

RSDAsset::~RSDAsset() = default;

std::unique_ptr<RSDAsset> RSDAsset::Read(std::string_view json, std::string name) {
    try {
        const Json root = Json::parse(json);
        if (!root.is_object()) throw AssetFileError("the file is not a JSON object");
        // The name is copied, not moved, because the handlers below still need it for their log
        // lines. The request limits are not read from the file and keep their defaults.
        return std::make_unique<RSDAsset>(RSDAssetSettings{
            .name = name,
            .serverURL = Member<std::string>(root, "_serverURL", ""),
            .spreadsheetId = Member<std::string>(root, "_spreadsheetId", ""),
            .idLookupFileName = Member<std::string>(root, "_idLookupFileName", "SheetIds"),
            .sheets = ReadSheets(root),
            .cachedJsonData = ReadCachedData(root),
        });
    } catch (const Json::exception& e) {
        Engine::Log::Error("[RSDAsset] {0}: not valid JSON: {1}", name, e.what());
    } catch (const AssetFileError& e) {
        Engine::Log::Error("[RSDAsset] {0}: {1}", name, e.what());
    }
    return nullptr;
}

// The parent and serializer are kept even when this returns false, for instance because no text is
// cached yet, so a later pull can still deserialize its answer.
bool RSDAsset::Init(Engine::Component* parent, std::unique_ptr<IRSDSerializer> serializer) {
    _parent = parent;
    if (!serializer) {
        Engine::Log::Line("[RSDAsset] Init : Initializing default RSD serializer 'RSDSerializerDefaultLit'");
        serializer = std::make_unique<RSDSerializerDefaultLit>();
    }
    _serializer = std::move(serializer);
    return DeserializeData(_cachedJsonData);
}

bool RSDAsset::DeserializeData(std::string_view data) {
    if (data.empty()) return false;
    if (!_serializer) {
        Engine::Log::Warning("[RSDAsset] DeserializeData : _serialized is null");
        return false;
    }
    // The new lookup is built in a local, so a rejected text leaves the previous lookup and rows
    // untouched and still matching each other.
    std::map<std::type_index, std::string> lookup;
    for (const RSDSheetDesc& desc : _sheets) {
        // An unregistered class is logged but does not stop the others. If sheets "A" and "B"
        // share a class, lookups by class read "A", and "B" is reached by its name.
        if (const RSDRowClass* rowClass = RSDRegistry::Find(desc.TargetClass()))
            lookup.try_emplace(rowClass->type, desc.SheetName());  // the first sheet of a class wins
        else
            Engine::Log::Error("Error    " + desc.SheetName() + " " + desc.TargetClass());
    }
    std::optional<RSDSheetMap> parsed = _serializer->Deserialize(_sheets, data, _name);
    if (!parsed) return false;
    // Lookup and rows are replaced together, only after the serializer has accepted the text.
    _sheetTypeLookup = std::move(lookup);
    _cachedData = std::move(parsed);
    return true;
}

// Dereferences _cachedData without a check, so callers must first make sure it is set. The
// returned pointer leads into the parsed map and must not be kept across a successful
// DeserializeData, which replaces that map.
const RSDSheetRows* RSDAsset::Parsed(std::string_view sheetName) const {
    auto it = _cachedData->find(sheetName);
    return it == _cachedData->end() ? nullptr : &it->second;
}

const RSDSheetRows* RSDAsset::RowsOfClass(std::type_index type) const {
    if (!_cachedData) return nullptr;
    // The class must have been registered when the data was deserialized, since the lookup is
    // filled only there.
    auto sheet = _sheetTypeLookup.find(type);
    if (sheet == _sheetTypeLookup.end()) {
        Engine::Log::Error("[RSDAsset] GetSheet : no type '{0}' in cached data ...", RSDRegistry::NameOf(type));
        return nullptr;
    }
    const RSDSheetRows* rows = Parsed(sheet->second);
    if (!rows) Engine::Log::Error("[RSDAsset] GetSheet : Cannot to find '{0}' in cached data ...", sheet->second);
    return rows;
}

const RSDSheetRows* RSDAsset::RowsOfSheet(std::string_view sheetName) const {
    if (!_cachedData) return nullptr;
    const RSDSheetRows* rows = Parsed(sheetName);
    if (!rows) Engine::Log::Error("[RSDAsset] GetSheet : Cannot to find '{0}' in cached data ...", sheetName);
    return rows;
}

std::shared_ptr<RSDObject> RSDAsset::RowOfClass(std::type_index type, std::string_view id) const {
    if (!_cachedData) return nullptr;
    auto sheet = _sheetTypeLookup.find(type);
    // Unlike RowsOfClass, a lookup by id returns null for an unknown class without logging.
    if (sheet == _sheetTypeLookup.end()) return nullptr;
    return RowIn(sheet->second, id, RSDRegistry::NameOf(type));
}

std::shared_ptr<RSDObject> RSDAsset::RowOfSheet(std::string_view sheetName, std::string_view id) const {
    if (!_cachedData) return nullptr;
    return RowIn(sheetName, id, "");
}

std::shared_ptr<RSDObject> RSDAsset::RowIn(std::string_view sheetName, std::string_view id,
                                           std::string_view typeName) const {
    const RSDSheetRows* rows = Parsed(sheetName);
    if (!rows) {
        Engine::Log::Warning("[RSDAsset] GetFromSheet : Cannot to find '{0}' in cached data ...{1}", sheetName, typeName);
        return nullptr;
    }
    std::shared_ptr<RSDObject> row = rows->Find(id);
    if (!row) Engine::Log::Warning("[RSDAsset] GetFromSheet : Cannot to find '{0}' in 'sheet' ...{1}", id, typeName);
    return row;
}

// Searches the sheet descriptions, not the parsed rows, so it also works before Init, provided the
// row class is registered.
std::vector<std::string> RSDAsset::FieldNamesOf(std::type_index type) const {
    for (const RSDSheetDesc& desc : _sheets)
        if (const RSDRowClass* rowClass = RSDRegistry::Find(desc.TargetClass()); rowClass && rowClass->type == type)
            return desc.FieldNames();
    return {};
}

}  // namespace Kestra::Sheet
