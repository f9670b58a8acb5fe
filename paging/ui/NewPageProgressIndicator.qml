import QtQuick
import QtQuick.Controls

// The next page is on its way.
FooterTile {
    BusyIndicator {
        implicitWidth: 40
        implicitHeight: 40
        running: visible
    }
}
