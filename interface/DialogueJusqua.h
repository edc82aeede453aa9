// Petit dialogue de « Jusqu'à aujourd'hui… » : la date que doit prendre la plus récente date des
// champs choisis, aujourd'hui par défaut. Derrière une interception, comme les boîtes de
// message, pour que les tests y répondent sans le montrer.
#pragma once

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace morvelle {

class DialogueJusqua {
 public:
  struct Demande {
    QDate proposee;     // aujourd'hui
    QDate plusRecente;  // la plus récente date des champs choisis
  };
  // Rend la réponse à la place de l'utilisateur : la date choisie, ou rien pour un abandon.
  using Intercepteur = std::function<std::optional<QDate>(const Demande&)>;

  // Montre le dialogue, modal ; la date acceptée, rien sur un abandon.
  static std::optional<QDate> Demander(const Demande& demande, QWidget* parent);
  // Un intercepteur vide rend le vrai dialogue.
  static void Intercepter(Intercepteur intercepteur);

  // Le dialogue tel que Demander le montre : la zone de date « edDate », le choix « rdPlusRecente ».
  static std::unique_ptr<QDialog> Construire(const Demande& demande, QWidget* parent);
};

}  // namespace morvelle
