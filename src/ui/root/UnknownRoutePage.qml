import QtQuick
import QtQuick.Controls.Material

// What a route name without a page shows.
Page {
    id: page

    required property string text

    Label {
        anchors.centerIn: parent
        text: page.text
    }
}
