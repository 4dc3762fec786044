/*
 * Turns the rows of a localization sheet into one id-to-text table per language and answers
 * lookups from them. The constructor fills the tables column by column; after that the methods
 * only read them. SetLanguage stores the language and then notifies the registered holders.
 * Lookups without a language pick the current one or English and pass on to the forms that take a
 * language, which return a placeholder for a gap.
 */
#include "data/texts/LocalizationService.h"

#include "data/sheet/RSDAsset.h"
#include "data/texts/CompositeFormat.h"
#include "data/texts/LocalizationData.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Kestra::Localization {
namespace {

void LogMissingLanguage(SystemLanguage language) {
    Engine::Log::Error("Localization sheet does not contain language " + ToString(language));
}

// A sheet text is content: a placeholder that its parameters do not fill is the sheet's fault, so
// it is reported and the text shown as written rather than thrown at whoever shows it.
std::string Format(std::string_view text, const FormatParameters& parameters, std::string_view id) {
    try {
        return CompositeFormat(text, parameters);
    } catch (const CompositeFormatError& error) {
        Engine::Log::Error("Localized text of {0} does not fit its {1} parameters: {2}", id, parameters.size(),
                           error.what());
        return std::string(text);
    }
}

}  // namespace

LocalizationService::LocalizationService(const Sheet::RSDAsset& sheet) {
    const std::vector<std::string> columns = sheet.GetFieldNames<LocalizationData>();
    if (columns.empty()) return;
    const Sheets sheets = sheet.GetAllSheets<LocalizationData>();
    for (const std::string& column : columns) AddColumn(column, sheets, sheet.Name());
}

void LocalizationService::AddColumn(const std::string& column, const Sheets& sheets, const std::string& assetName) {
    const std::optional<SystemLanguage> language = SystemLanguageNamed(column);
    if (!language)
        throw LocalizationSheetError("Localization sheet " + assetName + ": the column " + column +
                                     " is not named after a language");
    // operator[] creates the table even if no row follows, so a column without rows still counts
    // as a supported language. Two columns naming the same language would share the table and fail
    // at the first repeated id.
    Table& table = _lookup[*language];
    for (const auto& rows : sheets)
        for (const auto& row : rows) {
            if (row->Id.empty())
                throw LocalizationSheetError("Localization sheet " + assetName + ": a row has no id (" +
                                             row->ToString() + ")");
            const std::string* text = row->Property(column);
            // try_emplace keeps an existing entry and reports false, which is how a repeated id is
            // found, across all sheets of the asset and not just within one. A column that the row
            // class has no property for stores empty texts, which lookups treat as missing.
            if (!table.try_emplace(row->Id, text ? *text : std::string()).second)
                throw LocalizationSheetError("Localization sheet " + assetName + ": the id " + row->Id +
                                             " appears twice in the column " + column);
        }
}

void LocalizationService::Register(ILocalizable& holder) {
    DropDestroyedHolders();
    _listeners.push_back({&holder, holder.Lifetime()});
    // The holder gets the current language at once instead of waiting for the next change. It is
    // already in the list here, so it may unregister itself from within the call.
    holder.OnLocalizing(_currentLanguage);
}

void LocalizationService::Unregister(ILocalizable& holder) {
    DropDestroyedHolders();
    // Only the first entry with this address goes, so a holder registered twice is still notified
    // once. An unknown holder is ignored.
    auto it = std::ranges::find(_listeners, &holder, &Listener::holder);
    if (it != _listeners.end()) _listeners.erase(it);
}

void LocalizationService::SetLanguage(SystemLanguage language) {
    // Stored before the notifications, so that a holder looking up its text in OnLocalizing gets
    // the new language.
    _currentLanguage = language;
    DropDestroyedHolders();
    // The loop walks a copy because OnLocalizing may register or unregister holders, which would
    // invalidate iterators into _listeners. The lifetime is tested again before each call, as one
    // holder may destroy another that comes later.
    const std::vector<Listener> listeners = _listeners;
    for (const Listener& listener : listeners)
        if (listener.lifetime) listener.holder->OnLocalizing(language);
}

bool LocalizationService::SupportLanguage(SystemLanguage language) const { return TableOf(language) != nullptr; }

std::string LocalizationService::GetLocalizedString(std::string_view id) const {
    if (SupportLanguage(_currentLanguage)) return GetLocalizedString(id, _currentLanguage);
    LogMissingLanguage(_currentLanguage);
    // If English has no table either, this call logs a second error and returns a placeholder.
    return GetLocalizedString(id, SystemLanguage::English);
}

std::string LocalizationService::GetLocalizedString(std::string_view id, const FormatParameters& parameters) const {
    if (SupportLanguage(_currentLanguage)) return GetLocalizedString(id, _currentLanguage, parameters);
    LogMissingLanguage(_currentLanguage);
    return GetLocalizedString(id, SystemLanguage::English, parameters);
}

std::string LocalizationService::GetLocalizedString(std::string_view id, SystemLanguage language) const {
    const Table* table = TableOf(language);
    if (!table) {
        LogMissingLanguage(_currentLanguage);
        return "No Support " + ToString(_currentLanguage);
    }
    // The table's std::less<> lets find compare with the string_view directly, without building a
    // string.
    auto entry = table->find(id);
    if (entry == table->end()) return "Missing " + std::string(id) + " " + ToString(_currentLanguage);
    if (entry->second.empty()) return fmt::format("Missing Text {0} {1}", id, ToString(language));
    return entry->second;
}

std::string LocalizationService::GetLocalizedString(std::string_view id, SystemLanguage language,
                                                    const FormatParameters& parameters) const {
    const Table* table = TableOf(language);
    if (!table) {
        LogMissingLanguage(language);
        return "Not Support " + ToString(language);
    }
    auto entry = table->find(id);
    if (entry == table->end()) return fmt::format("Id Missing {0} {1}", id, ToString(language));
    if (entry->second.empty()) return fmt::format("{0} Missing {1}", id, ToString(language));
    return Format(entry->second, parameters, id);
}

std::vector<std::string> LocalizationService::TextIds() const {
    // If English is missing too, the table is null and the list stays empty. Otherwise the ids
    // come out in the map's sorted order.
    const Table* table = TableOf(SupportLanguage(_currentLanguage) ? _currentLanguage : SystemLanguage::English);
    std::vector<std::string> ids;
    if (table)
        for (const auto& [id, text] : *table)
            if (!text.empty()) ids.push_back(id);
    return ids;
}

const LocalizationService::Table* LocalizationService::TableOf(SystemLanguage language) const {
    auto it = _lookup.find(language);
    return it == _lookup.end() ? nullptr : &it->second;
}

void LocalizationService::DropDestroyedHolders() {
    std::erase_if(_listeners, [](const Listener& listener) { return !listener.lifetime; });
}

}  // namespace Kestra::Localization
