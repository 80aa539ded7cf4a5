#include "listapuertos.h"

#include <utility>

ListaPuertos::ListaPuertos(QWidget *parent)
    : QComboBox(parent)
{
}

void ListaPuertos::FijarDescripcion(Describir describir)
{
    m_describir = std::move(describir);
}

void ListaPuertos::ActualizarDescripciones()
{
    if (!m_describir)
        return;
    for (int i = 0; i < count(); ++i)
        setItemData(i, m_describir(itemText(i).toInt()), Qt::ToolTipRole);
}

void ListaPuertos::showPopup()
{
    ActualizarDescripciones();
    QComboBox::showPopup();
}
