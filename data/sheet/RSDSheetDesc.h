#pragma once
// One sheet of a sheet data asset: its name, the row class its rows become, and its columns.
#include <string>
#include <vector>

namespace Kestra::Sheet {

enum class Dimension { Rows = 0, Columns = 1 };

class RSDSheetDesc {
public:
    RSDSheetDesc(std::string sheetName, std::string targetClass, Dimension majorDimension = Dimension::Rows,
                 std::vector<std::string> fieldNames = {})
        : _sheetName(std::move(sheetName)),
          _targetClass(std::move(targetClass)),
          _majorDimension(majorDimension),
          _fieldNames(std::move(fieldNames)) {}

    const std::string& SheetName() const { return _sheetName; }
    // The row class's full name, namespace included.
    const std::string& TargetClass() const { return _targetClass; }
    Dimension MajorDimension() const { return _majorDimension; }
    // The column names after the id column.
    const std::vector<std::string>& FieldNames() const { return _fieldNames; }
    void SetFieldNames(std::vector<std::string> fieldNames) { _fieldNames = std::move(fieldNames); }

private:
    std::string _sheetName;
    std::string _targetClass;
    Dimension _majorDimension;
    std::vector<std::string> _fieldNames;
};

}  // namespace Kestra::Sheet
