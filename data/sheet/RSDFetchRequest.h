#pragma once
// Downloads of sheet JSON text from the sheet web service. A request serves one download, either
// blocking the frame (RSDFetchRequestSync) or as a routine of its caller component polled once per
// frame (RSDFetchRequestAsync); a routine whose caller goes away is stopped with its transfer.
// A failure, a time-out included, reaches the callback as (false, "{}"), never as a fragment.
#include "engine/core/Weak.h"
#include "engine/web/WebRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Component;
}

namespace Kestra::Sheet {

using FetchCallback = std::function<void(bool success, const std::string& text)>;

class RSDFetchRequest {
public:
    virtual ~RSDFetchRequest() = default;
    RSDFetchRequest(const RSDFetchRequest&) = delete;
    RSDFetchRequest& operator=(const RSDFetchRequest&) = delete;

    // An asynchronous request when a caller was given to run its routine (one that is gone since
    // makes a request that cannot start), a blocking one otherwise.
    static std::unique_ptr<RSDFetchRequest> Create(std::string serverURL, std::string spreadsheetId,
                                                   Engine::Weak<Engine::Component> caller,
                                                   const Engine::Web::WebRequestSettings& web = {});
    static std::unique_ptr<RSDFetchRequest> Create(std::string serverURL, std::string spreadsheetId,
                                                   std::string requestData, Engine::Weak<Engine::Component> caller,
                                                   const Engine::Web::WebRequestSettings& web = {});

    // Every sheet the request data names; true when the download started (asynchronous) or
    // succeeded (blocking).
    bool Fetch(FetchCallback callback);
    // One sheet.
    bool FetchSheet(std::string_view sheetName, FetchCallback callback);

    std::string ConstructFetchSheetURL() const;
    std::string ConstructFetchSheetURL(std::string_view sheetName) const;

protected:
    RSDFetchRequest(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                    const Engine::Web::WebRequestSettings& web);
    // `wholeSpreadsheet` tells Fetch from FetchSheet, which log differently.
    virtual bool Send(std::string url, FetchCallback callback, bool wholeSpreadsheet) = 0;

    std::string _serverUrl;  // always ends with "/"
    std::string _spreadsheetId;
    std::string _requestData;
    Engine::Web::WebRequestSettings _web;
};

class RSDFetchRequestSync final : public RSDFetchRequest {
public:
    RSDFetchRequestSync(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                        const Engine::Web::WebRequestSettings& web = {});

private:
    bool Send(std::string url, FetchCallback callback, bool wholeSpreadsheet) override;
};

class RSDFetchRequestAsync final : public RSDFetchRequest {
public:
    RSDFetchRequestAsync(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                         Engine::Weak<Engine::Component> caller, const Engine::Web::WebRequestSettings& web = {});

private:
    bool Send(std::string url, FetchCallback callback, bool wholeSpreadsheet) override;

    Engine::Weak<Engine::Component> _caller;
};

}  // namespace Kestra::Sheet
