// The asset's pulls from the sheet service.
#include "data/sheet/RSDAsset.h"

#include "data/sheet/RSDFetchRequest.h"
#include "data/sheet/SheetJson.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Kestra::Sheet {

std::string RSDAsset::RequestData() const {
    std::string data;
    for (const RSDSheetDesc& desc : _sheets) {
        // The comma goes before every entry but the first, so an asset without sheets yields an
        // empty text.
        if (!data.empty()) data += ',';
        data += desc.SheetName() + (desc.MajorDimension() == Dimension::Columns ? ":Columns" : ":Rows");
    }
    return data;
}

// Creates the request from the same arguments as PullData but only asks it for its URL, without
// fetching.
std::string RSDAsset::RequestURL() const {
    return RSDFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), _parent, _request)
        ->ConstructFetchSheetURL();
}

bool RSDAsset::PullData(bool cache, bool deserialize, std::function<void(bool)> onCompleted) {
    Engine::Log::Line("[RSDAsset] PullData : {0}, {1}", cache ? "Cache" : "Do not cache",
                      deserialize ? "Deserialize" : "Do not deserialize");
    auto request = RSDFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), _parent, _request);
    // The answer may arrive after the asset is gone, so the callback holds a weak handle and
    // checks it before touching the asset or calling onCompleted.
    Engine::Weak<RSDAsset> self(this);
    return request->Fetch([self, cache, deserialize, onCompleted](bool success, const std::string& text) {
        RSDAsset* asset = self.Get();
        if (!asset) return;
        if (success)
            asset->OnPulled(cache, deserialize, text, onCompleted);
        else if (onCompleted)
            onCompleted(false);
    });
}

void RSDAsset::OnPulled(bool cache, bool deserialize, const std::string& text,
                        const std::function<void(bool)>& onCompleted) {
    // The rows are parsed before the text is kept, so an answer that is not sheet JSON replaces
    // neither.
    bool usable = deserialize ? DeserializeData(text) : SheetJson::parse(text, nullptr, false).is_object();
    // When only caching, the parse above runs with exceptions off: malformed text gives a value
    // that is not an object, so it ends here instead of throwing.
    if (!usable) Engine::Log::Error("[RSDAsset] {0}: the sheet service's answer is not sheet JSON; kept the data", _name);
    if (usable && cache) _cachedJsonData = text;
    // Runs last, so the callback sees the new rows and cached text, and no member is touched after
    // it.
    if (onCompleted) onCompleted(usable);
}

}  // namespace Kestra::Sheet
