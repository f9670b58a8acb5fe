import QtQuick
import QtQuick.Controls

// The first page is on its way.
Item {
    implicitHeight: indicator.implicitHeight + 64

    BusyIndicator {
        id: indicator

        anchors.centerIn: parent
        anchors.margins: 32
        running: visible
    }
}
