/*
 * Builds the service's two kinds of address and downloads them with GET, either blocking or spread
 * over frames. Create picks the subclass from the caller, then Fetch or FetchSheet builds an
 * address and hands it to that subclass's Send. The blocking variant runs the callback before Send
 * returns, while the other runs it from a routine that the caller component owns. Send changes no
 * member, so the object only holds the settings of the download.
 */
#include "data/sheet/RSDFetchRequest.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/web/WebClient.h"

namespace Kestra::Sheet {
namespace {

using Engine::Log;
using Engine::Web::WebClient;
using Engine::Web::WebRequestSettings;

// The request lives in the routine's frame: stopping the routine cancels the transfer, and the
// callback is never called after that.
Engine::Routine RequestRoutine(std::string url, WebRequestSettings web, FetchCallback callback) {
    // The parameters are taken by value, so the coroutine frame owns them. Nothing here reads the
    // RSDFetchRequest, which may be destroyed while the transfer is still running.
    Log::Line("[RSDFetchRequestAsync] FetchSheet : '{0}' ...", url);
    std::unique_ptr<Engine::Web::IWebRequest> request = WebClient::Current().Get(url, web);
    while (!request->Poll()) co_await Engine::WaitForNextFrame{};
    const Engine::Web::WebResult& result = request->Result();
    // This block only logs. The callback is left to the check below, so that it is called once per
    // download.
    if (result.timedOut) {
        Log::Error("Timeout");
        Log::Line(result.body);
    }
    if (result.Failed()) {
        Log::Error("[RSDFetchRequestAsync] {0}", result.error);
        // "{}" is a valid JSON object without sheets, which RSDSerializer reads as an empty map
        // and not as a rejected text. The success flag is therefore what tells a failure from
        // empty data.
        callback(false, "{}");
    } else {
        Log::Line("[RSDFetchRequestAsync] complete ");
        // The body lasts only as long as this frame's request, so a callback that needs the text
        // later must copy it.
        callback(true, result.body);
    }
}

}  // namespace

RSDFetchRequest::RSDFetchRequest(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                                 const WebRequestSettings& web)
    : _serverUrl(std::move(serverUrl)),
      _spreadsheetId(std::move(spreadsheetId)),
      _requestData(std::move(requestData)),
      _web(web) {
    // The methods below append the endpoint name directly: without the slash, a path ending in
    // "api" would become "apigetSheets".
    if (!_serverUrl.ends_with('/')) _serverUrl += '/';
}

std::unique_ptr<RSDFetchRequest> RSDFetchRequest::Create(std::string serverURL, std::string spreadsheetId,
                                                         Engine::Weak<Engine::Component> caller,
                                                         const WebRequestSettings& web) {
    return Create(std::move(serverURL), std::move(spreadsheetId), "", caller, web);
}

std::unique_ptr<RSDFetchRequest> RSDFetchRequest::Create(std::string serverURL, std::string spreadsheetId,
                                                         std::string requestData, Engine::Weak<Engine::Component> caller,
                                                         const WebRequestSettings& web) {
    // Testing only for a live caller would turn a request whose caller is gone into a blocking
    // download.
    if (caller || caller.Expired())
        return std::make_unique<RSDFetchRequestAsync>(std::move(serverURL), std::move(spreadsheetId),
                                                      std::move(requestData), caller, web);
    return std::make_unique<RSDFetchRequestSync>(std::move(serverURL), std::move(spreadsheetId),
                                                 std::move(requestData), web);
}

bool RSDFetchRequest::Fetch(FetchCallback callback) {
    return Send(ConstructFetchSheetURL(), std::move(callback), true);
}

bool RSDFetchRequest::FetchSheet(std::string_view sheetName, FetchCallback callback) {
    return Send(ConstructFetchSheetURL(sheetName), std::move(callback), false);
}

std::string RSDFetchRequest::ConstructFetchSheetURL() const {
    return _serverUrl + "getSheets?spreadsheetId=" + _spreadsheetId +
           "&requestData=" + Engine::Web::EscapeURL(_requestData);
}

std::string RSDFetchRequest::ConstructFetchSheetURL(std::string_view sheetName) const {
    // Escaping keeps a sheet named "A&B" in one parameter; a bare '&' would end the name at "A".
    return _serverUrl + "getData?spreadsheetId=" + _spreadsheetId + "&sheetName=" + Engine::Web::EscapeURL(sheetName);
}

RSDFetchRequestSync::RSDFetchRequestSync(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                                         const WebRequestSettings& web)
    : RSDFetchRequest(std::move(serverUrl), std::move(spreadsheetId), std::move(requestData), web) {}

bool RSDFetchRequestSync::Send(std::string url, FetchCallback callback, bool wholeSpreadsheet) {
    Log::Line("[RSDFetchRequestSync] FetchSheet : '{0}' ...", url);
    std::unique_ptr<Engine::Web::IWebRequest> request = WebClient::Current().Get(url, _web);
    request->Wait();
    const Engine::Web::WebResult& result = request->Result();
    if (result.Failed()) {
        Log::Error("[RSDFetchRequestSync] FetchSheet : Server returned '{0}'", result.error);
        // Unlike the asynchronous variant with an invalid caller, a false return here comes after
        // the callback has been told of the failure.
        if (callback) callback(false, "{}");
        return false;
    }
    if (callback) callback(true, result.body);
    if (wholeSpreadsheet) Log::Line("FetchSheet complete");
    return true;
}

RSDFetchRequestAsync::RSDFetchRequestAsync(std::string serverUrl, std::string spreadsheetId, std::string requestData,
                                           Engine::Weak<Engine::Component> caller, const WebRequestSettings& web)
    : RSDFetchRequest(std::move(serverUrl), std::move(spreadsheetId), std::move(requestData), web),
      _caller(std::move(caller)) {}

bool RSDFetchRequestAsync::Send(std::string url, FetchCallback callback, bool) {
    // The caller is looked up at send time because it may have gone since the request was made. In
    // that case Send returns false and the callback is never called.
    Engine::Component* caller = _caller.Get();
    if (!caller) {
        Log::Error("[RSDFetchRequestAsync] Invalid caller passed: a valid scene component must be passed as caller");
        return false;
    }
    // The routine calls the callback unchecked, and calling an empty std::function throws, so a
    // missing one becomes a function that does nothing.
    if (!callback) callback = [](bool, const std::string&) {};
    Engine::Host::Current().Routines().Run(RequestRoutine(std::move(url), _web, std::move(callback)), caller);
    return true;
}

}  // namespace Kestra::Sheet
