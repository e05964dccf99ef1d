#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// RFC 4180 text: fields split by commas, records by CRLF or LF; a field in double quotes may hold commas,
// line breaks and doubled quotes (""). A final line break does not start an empty record. On bad quoting
// returns false with `error` giving the line ("line 4: ...").
bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error);

} // namespace engine
