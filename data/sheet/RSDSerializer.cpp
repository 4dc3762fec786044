/*
 * Turns sheet JSON into rows by walking sheets, rows and registered fields in that order.
 * Deserialize matches each JSON member to a description and its row class, then SheetReader
 * creates the rows, converts their cells and files them by id. A false result from ReadCell passes
 * up through ReadRow and ReadSheet and ends the whole read, which happens only in Mini. The
 * reader's sheet name and column set belong to the sheet being read and are reset for each one.
 */
#include "data/sheet/RSDSerializer.h"

#include "data/sheet/RSDRegistry.h"
#include "data/sheet/SheetJson.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace Kestra::Sheet {
namespace {

using Json = SheetJson;

// Reads the sheets of one text with one serializer's rules.
class SheetReader {
public:
    // The converter and the source text are only referred to, so both must outlive the reader.
    SheetReader(bool lit, const IRSDConverter& converter, std::string_view source)
        : _lit(lit), _variant(lit ? "RSDSerializerDefaultLit" : "RSDSerializerDefaultMini"), _converter(converter),
          _source(source) {}

    std::optional<Json> Parse(std::string_view text) const {
        try {
            Json root = Json::parse(text);
            if (root.is_object()) return root;
            Engine::Log::Error("[{0}] {1}: the sheet data is not a JSON object", _variant, _source);
        } catch (const Json::exception& e) {
            // The parser's message gives the line and column.
            Engine::Log::Error("[{0}] {1}: the sheet data is not valid JSON: {2}", _variant, _source, e.what());
        }
        return std::nullopt;
    }

    // False when the whole text is rejected.
    bool ReadSheet(const std::string& name, const Json& rows, const RSDRowClass& rowClass, RSDSheetDesc& desc,
                   RSDSheetMap& sheets) {
        if (!rows.is_array()) {
            Engine::Log::Error("[{0}] {1}: sheet '{2}' is not an array of rows; the sheet is skipped", _variant, _source,
                               name);
            // True means "go on with the next sheet". No entry is made for this one, whereas an
            // empty array below still gets an entry without rows.
            return true;
        }
        RSDSheetRows& sheet = sheets[name];
        _sheet = name;
        _columns.clear();
        // The first row stands for the sheet's columns. If it is not an object the set stays
        // empty, and missing cells in later rows are not reported.
        if (!rows.empty() && rows.front().is_object()) RecordColumns(rows.front(), desc);
        for (size_t i = 0; i < rows.size(); ++i)
            if (!ReadRow(rows[i], i, rowClass, sheet)) return false;
        return true;
    }

private:
    std::string Where(size_t row, std::string_view field = {}) const {
        std::string where = fmt::format("[{0}] {1}: sheet '{2}', row {3}", _variant, _source, _sheet, row);
        return field.empty() ? where : where + ", field '" + std::string(field) + "'";
    }

    void RecordColumns(const Json& firstRow, RSDSheetDesc& desc) {
        std::vector<std::string> names;
        for (auto& [column, cell] : firstRow.items()) names.push_back(column);
        _columns.insert(names.begin(), names.end());
        if (!_lit) return;
        if (names.empty()) {
            Engine::Log::Error("Error parsing sheet {0} {1}. Field names missing\n{2}", _sheet, -1,
                               "the first row has no cells");
            return;
        }
        // The first name is left out, so columns Id, Name, Price give Name, Price. The empty check
        // above is what makes begin() + 1 valid.
        desc.SetFieldNames({names.begin() + 1, names.end()});
    }

    bool ReadRow(const Json& cells, size_t index, const RSDRowClass& rowClass, RSDSheetRows& sheet) const {
        if (!cells.is_object()) {
            Engine::Log::Error("{0}: not an object; the row is skipped", Where(index));
            return true;
        }
        std::shared_ptr<RSDObject> row = rowClass.create();
        std::string id;
        // Fields are filled in registration order. If several count as id columns, the last one
        // that converts supplies the id.
        for (const RSDMember& member : rowClass.members)
            if (!ReadCell(cells, index, rowClass, member, *row, id)) return false;
        // Reached in both modes when no id text was produced, for example when the row lacks the
        // id cell. The position counts from zero, so the fourth row gets "3" and clashes with an
        // earlier row whose id is "3".
        if (id.empty()) id = std::to_string(index);
        // Add refuses a taken id, so the earlier row stays and this one is dropped.
        if (sheet.Add(id, row)) return true;
        if (_lit) {
            Engine::Log::Error("Duplicated Id. Sheet " + _sheet + " has already contained id " + id);
            return true;
        }
        Engine::Log::Error("{0}: duplicated id '{1}'; nothing is loaded", Where(index), id);
        return false;
    }

    bool ReadCell(const Json& cells, size_t index, const RSDRowClass& rowClass, const RSDMember& member,
                  RSDObject& row, std::string& id) const {
        auto cell = cells.find(member.name);
        if (cell == cells.end()) {
            // A column that the first row lacks too is taken as absent from the sheet and passes
            // silently; only a gap in a known column is worth a warning.
            if (_columns.contains(member.name))
                Engine::Log::Warning("{0}: the row has no such cell; the field keeps its default",
                                     Where(index, member.name));
            return true;
        }
        RSDConversion conversion = _converter.Convert(CellText(*cell), *member.type);
        if (!conversion.error.empty()) Engine::Log::Warning("{0}: {1}", Where(index, member.name), conversion.error);
        // The assignment runs even after a conversion error, storing the converter's fallback, or
        // the field type's empty value when there is none.
        member.assign(row, conversion.value);
        if (!IsIdColumn(member.name)) return true;
        if (conversion.value) {
            // The id is made from the converted value and not from the cell's text, so an
            // enumeration cell yields its member name if it has one.
            id = RSDText(*conversion.value, *member.type);
        } else if (_lit) {
            Engine::Log::Error("Cannot parse Id of data type {0}: the id cell is empty ({1})", rowClass.Name(),
                               Where(index, member.name));
        } else {
            Engine::Log::Error("{0}: the id cell is empty; nothing is loaded", Where(index, member.name));
            return false;
        }
        return true;
    }

    bool _lit;
    std::string_view _variant;
    const IRSDConverter& _converter;
    std::string_view _source;
    std::string _sheet;
    std::set<std::string, std::less<>> _columns;  // of the sheet's first row
};

std::unique_ptr<IRSDConverter> OrDefault(std::unique_ptr<IRSDConverter> converter, std::string_view variant) {
    if (converter) return converter;
    Engine::Log::Line("[{0}] Creating default converter 'RSDConverterDefault' ...", variant);
    return std::make_unique<RSDConverterDefault>();
}

}  // namespace

RSDSerializer::RSDSerializer(Mode mode, std::unique_ptr<IRSDConverter> converter)
    : _mode(mode),
      _converter(OrDefault(std::move(converter),
                           mode == Mode::Lit ? "RSDSerializerDefaultLit" : "RSDSerializerDefaultMini")) {}

std::optional<RSDSheetMap> RSDSerializer::Deserialize(std::vector<RSDSheetDesc>& sheetDesc, std::string_view szData,
                                                      std::string_view source) {
    SheetReader reader(_mode == Mode::Lit, *_converter, source);
    std::optional<Json> root = reader.Parse(szData);
    // In Lit this is the only rejection, and it comes before any description's field names are
    // changed.
    if (!root) return std::nullopt;
    RSDSheetMap sheets;
    for (auto& [name, rows] : root->items()) {
        // Sheets without a description are ignored. If two descriptions share a sheet name, only
        // the first is used.
        auto desc = std::ranges::find(sheetDesc, name, &RSDSheetDesc::SheetName);
        if (desc == sheetDesc.end()) continue;
        // The asset reports descriptions whose row class is unknown.
        const RSDRowClass* rowClass = RSDRegistry::Find(desc->TargetClass());
        if (!rowClass) continue;
        // Returning here also discards the sheets already read, because the map is local.
        if (!reader.ReadSheet(name, rows, *rowClass, *desc, sheets)) return std::nullopt;
    }
    return sheets;
}

RSDSerializerDefaultLit::RSDSerializerDefaultLit(std::unique_ptr<IRSDConverter> converter)
    : RSDSerializer(Mode::Lit, std::move(converter)) {}

RSDSerializerDefaultMini::RSDSerializerDefaultMini(std::unique_ptr<IRSDConverter> converter)
    : RSDSerializer(Mode::Mini, std::move(converter)) {}

}  // namespace Kestra::Sheet
