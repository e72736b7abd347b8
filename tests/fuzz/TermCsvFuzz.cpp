// The translators' term table (CSV from a spreadsheet). A table that loads answers every lookup
// of its own keys and languages; one that does not says where, and keeps the texts it had.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "packages/localization/Csv.h"
#include "packages/localization/TermTable.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);

    std::vector<localization::CsvRecord> records;
    localization::CsvError csvError;
    if (!localization::Csv::Parse(text, records, csvError)) IB_FUZZ_CHECK(csvError.line > 0 && !csvError.message.empty());
    for (const auto& record : records) IB_FUZZ_CHECK(record.line > 0);

    localization::TermTable table;
    std::string error;
    if (localization::TermTable::LoadFromText(text, "terms.csv", table, error)) {
        const auto languages = table.LanguageNames();
        for (const std::string& key : table.TermNames()) {
            IB_FUZZ_CHECK(table.HasTerm(key));
            for (size_t i = 0; i <= languages.size(); ++i) (void)table.Translation(key, static_cast<int>(i));
            (void)table.Translation(key, -1);
        }
        for (const std::string& name : languages) IB_FUZZ_CHECK(table.LanguageIndex(name) >= 0);
    } else {
        IB_FUZZ_CHECK(error.rfind("terms.csv", 0) == 0);
        IB_FUZZ_CHECK(table.TermCount() == 0);
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("term_csv", Setup, OneInput)
