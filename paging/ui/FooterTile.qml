import QtQuick

// A footer row: its content centred, 16 above and below.
Item {
    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height + 32

    Item {
        id: holder

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
