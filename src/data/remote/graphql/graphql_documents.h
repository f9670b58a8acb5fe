#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The GraphQL documents of the service, kept exactly as written; the client sends their tokens only.
namespace brevalo::GraphqlDocuments {

// The pieces of a document, joined at compile time into one text.
template <std::size_t... N> consteval auto join(const char (&... pieces)[N])
{
    std::array<char, (N + ...) - sizeof...(N) + 1> text{};
    std::size_t at = 0;
    for (const auto& piece : {std::pair<const char*, std::size_t>(pieces, N)...}) {
        for (std::size_t i = 0; i + 1 < piece.second; ++i)
            text[at++] = piece.first[i];
    }
    return text;
}

// What both asset queries read of an asset.
inline constexpr char assetFields[] = R"graphql(
            _id,
            type,
            fileType,
            appType,
            webType,
            originalFileName,
            thumbnail,
            bucket,
            createdAt,
            AWSS3ID,
            status,
            subType,
            youtubeType,
            commonType,
            tags,
            lastUpdatedDate,
            teamId,
            path,
            snapshotDuration,
            snapshotResolution,
)graphql";

inline constexpr char readProfile[] = R"graphql(   query ReadProfile{
    me{
      _id,
      accountId,
      brandingData,
      email,
      feature,
      firstName,
      lastName,
      name,
      teams{
        _id,
        permissions,
        name,
        role
      },
      username
    }
  }
)graphql";

inline constexpr auto readAssets = join(
    R"graphql(  query ReadAssets($nTeamId: String!, $nQuery: QueryAssetInput!, $nFirst: Int!, $nAfter: String!, $nSort:AssetSort!){
    assets(teamId: $nTeamId, query: $nQuery, first: $nFirst, after: $nAfter, sort: $nSort){
      page{
        edges{
          node{)graphql",
    assetFields, R"graphql(          }
        }
        pageInfo{
          endCursor,
          hasNextPage,
          hasPreviousPage,
          startCursor
        }
      },
    }
  }
)graphql");

inline constexpr auto readAsset = join(R"graphql(   query ReadAsset($nTeamId: String!, $nQuery: QueryAssetInput!){
    assets(teamId: $nTeamId, query: $nQuery){
      page{
        edges{
          node{)graphql",
                                       assetFields, R"graphql(          }
        }
      }
    }
  }
)graphql");

inline constexpr char saveAccessDevice[] =
    R"graphql(  mutation SaveAccessDevice($nTeamId: String!, $nPayload: JSONObject!){
    saveAccessDevice(teamId: $nTeamId, payload: $nPayload)
  }
)graphql";

inline constexpr char subscription[] =
    R"graphql(   subscription Subscription($nTeamId: String!, $nId: String!, $nType: OBJECT_TYPES!){
    subscribe(teamId: $nTeamId, _id: $nId, type: $nType){
      _id,
      mutation,
      teamId,
      type,
      subType
    }
  }
)graphql";

inline constexpr char readUploadOptions[] = R"graphql(  query ReadUploadOptions($nPayload: UpdateObjectCaptureInput!){
   getFileUploadScreenCaptureOptions(payload: $nPayload)
  }
)graphql";

} // namespace brevalo::GraphqlDocuments
