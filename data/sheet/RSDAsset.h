#pragma once
// A sheet data asset: the description of a spreadsheet's sheets and their JSON text as last
// downloaded, turned into shared row objects at Init. Lookups by row class, sheet name, id and
// position never fail: trouble is one log line and an empty result. Every lookup before a
// successful deserialization finds nothing.
#include "data/sheet/RSDRegistry.h"
#include "data/sheet/RSDSerializer.h"
#include "data/sheet/RSDSheetDesc.h"
#include "data/sheet/RSDSheetRows.h"
#include "engine/core/Weak.h"
#include "engine/web/WebRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {
class Component;
}

namespace Kestra::Sheet {

struct RSDAssetSettings {
    std::string name{};  // the asset's name in log lines
    std::string serverURL{};
    std::string spreadsheetId{};
    std::string idLookupFileName = "SheetIds";
    std::vector<RSDSheetDesc> sheets{};
    std::string cachedJsonData{};
    Engine::Web::WebRequestSettings request{};  // limits of the pulls from the sheet service
};

class RSDAsset : public Engine::Trackable {
public:
    explicit RSDAsset(RSDAssetSettings settings);
    ~RSDAsset() override;
    RSDAsset(const RSDAsset&) = delete;
    RSDAsset& operator=(const RSDAsset&) = delete;

    // An asset from its content file (the settings' members as "_serverURL", "_spreadsheetId",
    // "_idLookupFileName", "_sheets", "_cachedJsonData"); null, with a log line, for a bad file.
    static std::unique_ptr<RSDAsset> Read(std::string_view json, std::string name);

    // Keeps both (an RSDSerializerDefaultLit when serializer is null) and deserializes the cached
    // text; true when that succeeded.
    bool Init(Engine::Component* parent, std::unique_ptr<IRSDSerializer> serializer);
    // Replaces the parsed rows by those of `data`; false, with the previous rows kept, when the
    // text is empty or rejected, or there is no serializer.
    bool DeserializeData(std::string_view data);

    // Downloads every sheet of the asset from the sheet service: asynchronously, as a routine of
    // the owner given to Init, or blocking when there is none. On success the text is kept as the
    // cached text (`cache`) and its rows replace the parsed ones (`deserialize`); a failed download,
    // or an answer that is not sheet JSON, changes nothing and completes with false. True when the
    // download started (asynchronous) or succeeded (blocking). An asset destroyed before the
    // answer arrives is left alone, and onCompleted is not called.
    bool PullData(bool cache, bool deserialize, std::function<void(bool)> onCompleted);
    // Fresh rows, the cached text kept.
    bool PullData(std::function<void(bool)> onCompleted = {}) { return PullData(false, true, std::move(onCompleted)); }
    // Fresh cached text, the parsed rows kept.
    bool PullDataAndCache(std::function<void(bool)> onCompleted = {}) {
        return PullData(true, false, std::move(onCompleted));
    }
    // The sheets request of the asset's pulls.
    std::string RequestURL() const;

    const std::string& Name() const { return _name; }
    const std::string& CachedJsonData() const { return _cachedJsonData; }
    const std::vector<RSDSheetDesc>& SheetDescriptions() const { return _sheets; }
    const std::string& IdLookupFileName() const { return _idLookupFileName; }

    // Every row of T's sheet, in sheet order.
    template <class T>
    std::vector<std::shared_ptr<T>> GetSheet() const {
        return As<T>(RowsOfClass(typeid(T)));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetSheet(std::string_view sheetName) const {
        return As<T>(RowsOfSheet(sheetName));
    }
    // One list per sheet description, in description order; every sheet's rows must be Ts.
    template <class T>
    std::vector<std::vector<std::shared_ptr<T>>> GetAllSheets() const {
        std::vector<std::vector<std::shared_ptr<T>>> all;
        for (const RSDSheetDesc& desc : _sheets) all.push_back(GetSheet<T>(desc.SheetName()));
        return all;
    }
    // The row at a 0-based position of T's sheet, or null.
    template <class T>
    std::shared_ptr<T> GetFromSheet(int index) const {
        const RSDSheetRows* rows = RowsOfClass(typeid(T));
        if (!rows || index < 0 || static_cast<size_t>(index) >= rows->Count()) return nullptr;
        return As<T>(rows->Rows()[static_cast<size_t>(index)]);
    }
    template <class T>
    std::shared_ptr<T> GetFromSheet(std::string_view id) const {
        return As<T>(RowOfClass(typeid(T), id));
    }
    template <class T>
    std::shared_ptr<T> GetFromSheet(std::string_view sheetName, std::string_view id) const {
        return As<T>(RowOfSheet(sheetName, id));
    }
    // The column names of the first sheet whose row class is T.
    template <class T>
    std::vector<std::string> GetFieldNames() const {
        return FieldNamesOf(typeid(T));
    }

private:
    const RSDSheetRows* RowsOfClass(std::type_index type) const;
    const RSDSheetRows* RowsOfSheet(std::string_view sheetName) const;
    std::shared_ptr<RSDObject> RowOfClass(std::type_index type, std::string_view id) const;
    std::shared_ptr<RSDObject> RowOfSheet(std::string_view sheetName, std::string_view id) const;
    // `typeName` ends the warnings of the lookup by class.
    std::shared_ptr<RSDObject> RowIn(std::string_view sheetName, std::string_view id, std::string_view typeName) const;
    std::vector<std::string> FieldNamesOf(std::type_index type) const;
    const RSDSheetRows* Parsed(std::string_view sheetName) const;
    // "Name:Rows,Other:Columns": every sheet with its major dimension, in description order.
    std::string RequestData() const;
    void OnPulled(bool cache, bool deserialize, const std::string& text, const std::function<void(bool)>& onCompleted);

    // A typed accessor given rows of another class is a programming fault.
    template <class T>
    static std::shared_ptr<T> As(const std::shared_ptr<RSDObject>& row) {
        if (!row) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(row);
        if (!typed) throw std::invalid_argument("[RSDAsset] a row is not a " + RSDRegistry::NameOf(typeid(T)));
        return typed;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> As(const RSDSheetRows* rows) {
        std::vector<std::shared_ptr<T>> typed;
        if (!rows) return typed;
        typed.reserve(rows->Count());
        for (const auto& row : rows->Rows()) typed.push_back(As<T>(row));
        return typed;
    }

    std::string _name;
    std::string _serverURL;
    std::string _spreadsheetId;
    std::string _idLookupFileName;
    std::vector<RSDSheetDesc> _sheets;
    std::string _cachedJsonData;
    std::optional<RSDSheetMap> _cachedData;
    std::map<std::type_index, std::string> _sheetTypeLookup;
    Engine::Weak<Engine::Component> _parent;
    std::unique_ptr<IRSDSerializer> _serializer;
    Engine::Web::WebRequestSettings _request;
};

}  // namespace Kestra::Sheet
