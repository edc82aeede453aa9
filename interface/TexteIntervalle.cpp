/*
 * Turns an optional date interval into the text of one list row, with both ends written in the
 * same short format.
 */
#include "interface/TexteIntervalle.h"

#include <QDate>

#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

QDate VersQDate(std::chrono::year_month_day jour) {
  // Month and day convert explicitly to unsigned, not to int, hence the two casts.
  return QDate(static_cast<int>(jour.year()), static_cast<int>(static_cast<unsigned>(jour.month())),
               static_cast<int>(static_cast<unsigned>(jour.day())));
}

}  // namespace

QString FormatDateCourt(const QLocale& locale) {
  // In the C locale, 5 March 2024 is written 05/03/2024.
  if (locale.language() == QLocale::C) return QStringLiteral("dd/MM/yyyy");
  return locale.dateFormat(QLocale::ShortFormat);
}

QString TexteIntervalle(const std::optional<Intervalle>& intervalle, const QLocale& locale) {
  if (!intervalle) return QString::fromUtf8(messages::intervalleVide);
  const QString format = FormatDateCourt(locale);
  return locale.toString(VersQDate(intervalle->debut), format) + QString::fromUtf8(messages::separateurIntervalle) +
         locale.toString(VersQDate(intervalle->fin), format);
}

}  // namespace morvelle
