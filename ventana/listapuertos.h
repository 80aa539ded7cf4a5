#pragma once

#include <QComboBox>

#include <functional>

// The list of port numbers. Each item's tooltip tells the device that the
// number stands for when the list is opened, so that a freshly plugged
// adapter shows, and nothing is looked up before the user asks.
class ListaPuertos : public QComboBox
{
    Q_OBJECT

public:
    using Describir = std::function<QString(int numero)>;

    explicit ListaPuertos(QWidget *parent = nullptr);

    void FijarDescripcion(Describir describir);
    void ActualizarDescripciones();
    void showPopup() override;

private:
    Describir m_describir;
};
