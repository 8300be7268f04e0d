# Build settings: values compiled into the program, never kept in the settings file.
# Each is a cache variable, so a build can set its own value with -D<NAME>=...
# They are written into generated/BuildSettings.h.

set(ProtocolKey "Tq7%mW!x9Lp#2Rz4v" CACHE STRING
    "RC4 key of the welder's command frames and of .dat records (17 bytes; the welder holds the same key)")
set(StoredTextKey "kx7%mwt2!8pr&5zqv" CACHE STRING
    "RC4 key of texts kept enciphered in the settings file (17 bytes)")
set(InternetCheckHost "example.com" CACHE STRING
    "Public web server whose TCP port 80 tells whether the internet can be reached")
set(UpdateServerBaseUrl "http://example.com" CACHE STRING
    "Scheme and host of the update server, without a trailing slash; the manifest lies at <url>/ftp/Solvarenko.xml")
set(UpdatePublicKey "" CACHE STRING
    "Ed25519 public key (64 hex digits) that update packages must be signed with; empty: no update package is accepted")
set(UpdatePackageMaxBytes 268435456 CACHE STRING
    "Largest update package the program downloads, in bytes (the package is fetched before its signature can be checked; today's package is under 25 MB)")
set(PlatformBaseUrl "https://example.com" CACHE STRING
    "Scheme, host (and port) of the web platform, https only, without a trailing slash")
set(MakerHomePageUrl "https://example.com" CACHE STRING
    "The maker's home page, offered in the default browser when a browser window refuses an address")
set(MakerWebDomain "example.com" CACHE STRING
    "The maker's domain name alone (no scheme, no host label in front): tested before \"/ftp/\" and \"/Help\" in addresses")
set(OutsideMapUrl "https://www.openstreetmap.org/#map=10/51.2038/20.7861" CACHE STRING
    "An outside map service's page showing the region around 51.2038 N, 20.7861 E at its zoom level 10")
set(BundleMaker OFF CACHE BOOL
    "Build the maker's bundle maker into the program (File > Open of a name holding OpenThisToMakeZipBundleAndManifest)")
mark_as_advanced(ProtocolKey StoredTextKey)

# A key goes into the program as escaped bytes, so any character can be used
# and the key never stands as plain text in the generated header.
function(solvarenko_escaped_bytes name value)
  string(HEX "${value}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  set(${name} "${escaped}" PARENT_SCOPE)
endfunction()

foreach(key ProtocolKey StoredTextKey)
  string(LENGTH "${${key}}" key_length)
  if(NOT key_length EQUAL 17)
    message(FATAL_ERROR "${key} must be exactly 17 bytes long (it is ${key_length})")
  endif()
  solvarenko_escaped_bytes(${key}_ESCAPED "${${key}}")
endforeach()
if(NOT InternetCheckHost MATCHES "^[A-Za-z0-9.-]+$")
  message(FATAL_ERROR "InternetCheckHost must be a plain host name")
endif()

if(NOT UpdateServerBaseUrl MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$")
  message(FATAL_ERROR "UpdateServerBaseUrl must be http:// or https:// and a host (and port), without a trailing slash")
endif()
if(NOT UpdatePackageMaxBytes MATCHES "^[1-9][0-9]*$" OR UpdatePackageMaxBytes GREATER 1099511627776)
  message(FATAL_ERROR "UpdatePackageMaxBytes must be a positive number of bytes (at most 1 TiB)")
endif()
if(NOT PlatformBaseUrl MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$")
  message(FATAL_ERROR "PlatformBaseUrl must be https:// and a host (and port), without a trailing slash")
endif()
if(NOT MakerHomePageUrl MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
  message(FATAL_ERROR "MakerHomePageUrl must be an http:// or https:// address")
endif()
if(NOT OutsideMapUrl MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/?#=&%-]*)?$")
  message(FATAL_ERROR "OutsideMapUrl must be an http:// or https:// address")
endif()
if(NOT MakerWebDomain MATCHES "^[A-Za-z0-9.-]+$")
  message(FATAL_ERROR "MakerWebDomain must be a plain domain name")
endif()
if(UpdatePublicKey STREQUAL "")
  message(STATUS "UpdatePublicKey is not set: this build accepts no update package")
elseif(NOT UpdatePublicKey MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "UpdatePublicKey must be the 32-byte Ed25519 public key in hex")
else()
  string(LENGTH "${UpdatePublicKey}" key_length)
  if(NOT key_length EQUAL 64)
    message(FATAL_ERROR "UpdatePublicKey must be the 32-byte Ed25519 public key in hex (64 digits)")
  endif()
endif()
if(BundleMaker)
  set(BundleMaker_CXX true)
else()
  set(BundleMaker_CXX false)
endif()

set(SOLVARENKO_BUILD_SETTINGS_H ${CMAKE_BINARY_DIR}/generated/BuildSettings.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${SOLVARENKO_BUILD_SETTINGS_H} @ONLY)
