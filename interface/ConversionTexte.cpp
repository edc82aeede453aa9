/*
 * Converts byte strings, file names and dates between the engine's or standard library's types and
 * those of Qt, with free functions that keep no state.
 */
#include "interface/ConversionTexte.h"

#include <QFile>
#include <QStringDecoder>

#include "moteur/dates/Calendrier.h"

namespace morvelle {

QString DecoderOctets(std::string_view octets) {
  const QByteArrayView vue(octets.data(), static_cast<qsizetype>(octets.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder works lazily: converting to QString runs it, so hasError() means something only
  // afterwards. A lone byte 0xE9 raises the error and becomes é through Latin-1.
  QString texte = utf8.decode(vue);
  if (!utf8.hasError()) return texte;
  return QString::fromLatin1(vue);
}

std::filesystem::path CheminFichier(const QString& nom) {
  return std::filesystem::path(QFile::encodeName(nom).toStdString());
}

QDate VersQDate(const std::chrono::year_month_day& jour) {
  return QDate(static_cast<int>(jour.year()), static_cast<int>(static_cast<unsigned>(jour.month())),
               static_cast<int>(static_cast<unsigned>(jour.day())));
}

Jours VersJours(const QDate& date) {
  return EncoderDate(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace morvelle
