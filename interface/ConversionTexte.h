// Passage entre les octets et les dates du moteur et les textes et dates de Qt.
#pragma once

#include <QDate>
#include <QString>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "moteur/dates/Jours.h"

namespace morvelle {

// Les noms de tables et de colonnes sont les octets du script : UTF-8 quand ils en sont, sinon
// Latin-1, qui décode tout octet.
QString DecoderOctets(std::string_view octets);

// Nom de fichier tel que le système l'attend (encodage des noms de fichiers du poste).
std::filesystem::path CheminFichier(const QString& nom);

QDate VersQDate(const std::chrono::year_month_day& jour);
// Précondition : une date valide des années 1 à 9999.
Jours VersJours(const QDate& date);

}  // namespace morvelle
