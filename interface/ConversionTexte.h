// Passage entre les octets du moteur et les textes Qt.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace morvelle {

// Les noms de tables et de colonnes sont les octets du script : UTF-8 quand ils en sont, sinon
// Latin-1, qui décode tout octet.
QString DecoderOctets(std::string_view octets);

// Nom de fichier tel que le système l'attend (encodage des noms de fichiers du poste).
std::filesystem::path CheminFichier(const QString& nom);

}  // namespace morvelle
