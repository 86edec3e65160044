// The library's build date and time, packed in BCD as the version status reports them.
#pragma once

#include <string_view>

namespace quelt {

// "Mmm dd yyyy" (as __DATE__ writes it) as day << 24 | month << 16 | year, each in BCD;
// 0 for a text of another form.
int bcd_date(std::string_view date);
// "hh:mm:ss" as minutes << 16 | hours << 8 in BCD; seconds are not kept. 0 for another form.
int bcd_time(std::string_view time);

// The library's build date as text, "Mmm dd yyyy": the one that dateortime packs.
std::string_view build_date();

}  // namespace quelt

// The library's build date (date not 0) or build time (date 0), packed as above.
int dateortime(int date);
