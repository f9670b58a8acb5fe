import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// Fills a paged list that has nothing to list.
Item {
    objectName: "pagingNoItemsFound"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 32)
        spacing: 16

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.noItems
            color: Theme.headline6.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline6.size
            font.weight: Theme.headline6.weight
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.noItemsDesc
            color: Theme.body1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body1.size
        }
    }
}
