/*
 * Builds the body of the test ticket as text with inline ESC/POS codes for alignment and bold; it
 * adds no printer reset, feed or cut, so the caller has to frame it.
 */
#include "test_ticket.h"

namespace qv::printer {
namespace {
constexpr const char* kFooter = "www.quintavelloro.com";
const std::string kCentre = "\x1B\x61\x01";
// The code ends in a zero byte, which converting a plain literal would drop, so it is appended as
// a char.
const std::string kLeft = std::string("\x1B\x61", 2) + '\0';
const std::string kBoldOn = "\x1B\x45\x01";
const std::string kBoldOff = std::string("\x1B\x45", 2) + '\0';
}  // namespace

std::string build_test_ticket(const std::optional<std::string>& ticket_width, const std::string& date_text,
                              const std::string& engine) {
  const std::string width = ticket_width.value_or("80mm");
  // Only an exact "58mm" gives 32 columns; "58MM" or an empty width gives 48 and is still printed
  // as given.
  const std::string separator(width == "58mm" ? 32 : 48, '-');
  std::string t;
  t += kCentre + kBoldOn + "QUINTAVELLORO FIX\n";
  t += kBoldOff + "Software Especializado para Tecnicos\n";
  t += "Prueba de Impresion Silenciosa (" + width + ")\n";
  t += "Fecha: " + date_text + "\n";
  t += separator + "\n";
  t += kLeft + "Estado: CONEXION NATIVA EXITOSA\n";
  t += "Motor:  " + engine + "\n";
  t += "Modo:   Impresion Silenciosa Directa\n";
  t += "Corte:  Automatico Activado\n";
  t += separator + "\n";
  t += kCentre + kBoldOn + "\xC2\xA1LISTO PARA OPERAR EN TALLER!\n";
  t += kBoldOff + kFooter + "\n";
  return t;
}

}  // namespace qv::printer
