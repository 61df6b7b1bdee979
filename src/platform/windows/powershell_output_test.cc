// PowerShell's printer list and date as the host reads them, and the list's fall-back to the
// spooler's default printer.
#include "powershell_output.h"

#include <gtest/gtest.h>

#include "printing_service.h"
#include "testing/recording_winspool.h"
#include "windows_command_line.h"

namespace qv::platform {
namespace {
using List = std::vector<printer::PrinterInfo>;

// Each text is read and then mapped, so a row pins down both steps. "Name" and "name" both name
// the field, but "NAME" is passed over as unknown, even with a number in it. A null or absent
// default becomes false, pairs such as ["Caja",true] work like objects, and repeated or empty
// names are kept in their order.
TEST(PrinterListJson, Accepted) {
  struct Row {
    const char* json;
    List expected;
  };
  for (const Row& row : {
           Row{R"([{"Name":"Caja","Default":true},{"Name":"A4","Default":false}])", {{"Caja", true}, {"A4", false}}},
           Row{R"([{"name":"Caja","default":null},{"Name":"A4"}])", {{"Caja", false}, {"A4", false}}},
           Row{R"([{"Name":"Caja","Extra":{"a":[1,{"Name":2}]},"NAME":5,"Default":true,"x":[[]]}])", {{"Caja", true}}},
           Row{R"([["Caja",true],["A4",null]])", {{"Caja", true}, {"A4", false}}},
           Row{R"([{"Name":"X","Default":true},{"Name":"X","Default":true},{"Name":""}])",
               {{"X", true}, {"X", true}, {"", false}}},
           Row{" [ {\"Name\":\"Caja ñ\"} ] \n", {{"Caja ñ", false}}},
           Row{"[]", {}},
       }) {
    auto read = read_printer_list_json(row.json);
    // ASSERT leaves the test here, because the next line dereferences the result and an empty
    // optional must not be read.
    ASSERT_TRUE(read.has_value()) << row.json;
    EXPECT_EQ(map_printer_list(*read), row.expected) << row.json;
  }
}

// Refusal covers the whole text, so no partial list comes back. "Name" and "name" in one object
// count as the same field given twice, and a null default already uses up its field: a later
// "default":true is refused, not taken as the value. An empty text is refused too, unlike "[]",
// which is a valid empty list.
TEST(PrinterListJson, Refused) {
  for (const char* json : {
           R"({"Name":"Caja","Default":true})",            // not enclosed in an array
           R"("Caja")", "5", "null", "",                    // other top-level values
           R"([{"Default":true}])",                         // no name
           R"([{"Name":5}])", R"([{"Name":null}])",         // name not a string
           R"([{"Name":"A","Default":"true"}])",            // default of another type
           R"([{"Name":"A","Default":1}])", R"([{"Name":"A","Default":{}}])",
           R"([{"Name":"A","Name":"B"}])",                  // the same field twice
           R"([{"Name":"A","name":"B"}])", R"([{"Name":"A","Default":null,"default":true}])",
           R"([["Caja"]])", R"([["Caja",true,1]])", R"([[5,true]])", R"([["Caja","x"]])", R"([["Caja",[true]]])",
           R"(["Caja"])", R"([5])", R"([true])", R"([null])",  // other elements
           R"([{"Name":"A"},5])",                           // one bad element fails all
           R"([{"Name":"A"}] x)", R"([{"Name":"A"}][])",    // something after the array
           R"([{"Name":"A"})",                              // cut short
       }) {
    EXPECT_FALSE(read_printer_list_json(json).has_value()) << json;
  }
}

// Follows process output through to the list that get_printers returns. Exit code 1 discards even
// a well-formed list, and "[]" reads without error yet still leads to the default printer, since
// no printer was named.
TEST(PrinterList, PowerShellOutputAndFallback) {
  const std::string two = R"([{"Name":"Caja","Default":true},{"Name":"A4","Default":false}])";
  struct Row {
    const char* what;
    std::optional<ProcessOutput> run;
    List expected;
  };
  // The name is SpoolerScript's initial default_printer, so this entry can only have come through
  // the spooler's GetDefaultPrinterW.
  const List alone = {{"Predeterminada", true}};
  // The last row shows that a bad byte does not cost the list: \xFF turns into EF BF BD, the UTF-8
  // form of U+FFFD, and the printer stays.
  for (const Row& row : {
           Row{"listed", ProcessOutput{0, "\r\n" + two + "\r\n"}, {{"Caja", true}, {"A4", false}}},
           Row{"not started", std::nullopt, alone},
           Row{"exit code 1", ProcessOutput{1, two}, alone},
           Row{"nothing printed", ProcessOutput{0, " \r\n"}, alone},
           Row{"empty array", ProcessOutput{0, "[]"}, alone},
           Row{"single object", ProcessOutput{0, R"({"Name":"Caja","Default":true})"}, alone},
           Row{"invalid UTF-8 in a name", ProcessOutput{0, "[{\"Name\":\"Caja\xFF\"}]"}, {{"Caja\xEF\xBF\xBD", false}}},
       }) {
    testing::SpoolerScript s;
    // The lambda replaces the real process run, so no PowerShell is needed. It refers to the row,
    // which outlives the service used within this pass.
    const printer::PrintingPlatform platform =
        testing::platform_for(s, [&] { return printers_from_powershell(row.run); });
    EXPECT_EQ(printer::PrintingService(platform).get_printers(), row.expected) << row.what;
  }
}

// Having nothing to fall back on gives an empty list, not an error. The first half has a spooler
// without a default printer, the second a loader that returns null.
TEST(PrinterList, FallbackWithoutDefaultOrSpoolerIsEmpty) {
  testing::SpoolerScript s;
  s.default_printer.reset();
  const auto nothing_listed = [] { return std::optional<List>(); };
  const printer::PrintingPlatform no_default = testing::platform_for(s, nothing_listed);
  EXPECT_TRUE(printer::PrintingService(no_default).get_printers().empty());
  const printer::PrintingPlatform no_spooler{[] { return nullptr; }, [] { return List{}; }, nullptr,
                                             printer::kWindowsWords};
  EXPECT_TRUE(printer::PrintingService(no_spooler).get_printers().empty());
}

// The fixed date appears only when there was no run at all. A run that ended with code 1 and
// printed nothing gives an empty text, and the line break after a printed date is removed.
TEST(PowerShell, DateText) {
  EXPECT_EQ(date_from_powershell(std::nullopt), "2026-10-20");
  EXPECT_EQ(date_from_powershell(ProcessOutput{0, "20/10/2026 09:05:00\r\n"}), "20/10/2026 09:05:00");
  EXPECT_EQ(date_from_powershell(ProcessOutput{1, ""}), "");
}

TEST(PowerShell, CommandLines) {
  // Generic because the two argument arrays differ in length and therefore in type.
  const auto line = [](const auto& args) {
    return base::windows_command_line(kPowerShell, std::vector<std::string>(args.begin(), args.end()));
  };
  // The printer list sets the output to UTF-8 before it asks, so names keep their accents.
  EXPECT_EQ(line(kPrinterListArgs),
            "powershell -NoProfile -ExecutionPolicy Bypass -Command "
            "\"[Console]::OutputEncoding=[System.Text.Encoding]::UTF8; "
            "@(Get-CimInstance Win32_Printer | Select-Object Name, Default) | ConvertTo-Json -Compress\"");
  // The script holds spaces, so it is wrapped in double quotes as one argument; its own single
  // quotes pass through unchanged.
  EXPECT_EQ(line(kDateArgs), R"(powershell -NoProfile -Command "Get-Date -Format 'dd/MM/yyyy HH:mm:ss'")");
}

}  // namespace
}  // namespace qv::platform
