/*
 * Converts engine bytes to Qt text and Qt file names to system paths.
 */
#include "interface/ConversionTexte.h"

#include <QFile>
#include <QStringDecoder>

namespace morvelle {

QString DecoderOctets(std::string_view octets) {
  const QByteArrayView vue(octets.data(), static_cast<qsizetype>(octets.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Storing into a QString runs the lazy decoding; hasError() tells nothing before that.
  QString texte = utf8.decode(vue);
  if (!utf8.hasError()) return texte;
  return QString::fromLatin1(vue);
}

std::filesystem::path CheminFichier(const QString& nom) {
  return std::filesystem::path(QFile::encodeName(nom).toStdString());
}

}  // namespace morvelle
