// The fixed numeric identifiers of the program's commands and panel controls, each under a
// name taken from the command's own text. Menus, toolbar, keys and panels refer to a command
// only by these names; the numbers themselves are written here and nowhere else. A panel
// control carries its identifier as object name, so tests find it by
// QString::number(cmd::ZernikeBased).
#pragma once

namespace qm::app::cmd {

// ---- Commands the window runs itself
inline constexpr int OpenInterferogram = 57601;
inline constexpr int Save = 57603;
inline constexpr int Print = 57609;
inline constexpr int RecentFile = 57616;  // the first of the four recent-file entries
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int Toolbar = 59392;
inline constexpr int StatusBar = 59393;
inline constexpr int Help = 32825;

// ---- File menu
inline constexpr int ReadZernikeFiles = 32780;
inline constexpr int ReadFringeFile = 32815;
inline constexpr int ReadFftOutlines = 32871;
inline constexpr int ReadFftWavefront = 32902;
inline constexpr int ClearZernsAndFringes = 32793;
inline constexpr int SaveAverageZernikes = 32792;
inline constexpr int SaveFringeFile = 32816;
inline constexpr int SaveZernikeFile = 32817;
inline constexpr int SaveViewAsImage = 32841;
inline constexpr int SaveFftOutlines = 32870;
inline constexpr int SaveFftWavefront = 32901;
inline constexpr int SaveZernikeStats = 32963;
inline constexpr int PdfReport = 32973;
inline constexpr int SaveImagesOfAll3DSurfaces = 32976;
inline constexpr int FftBatch = 32955;
inline constexpr int RemoveTestStandAstig = 32980;
inline constexpr int PlotAstigAndWaveMapStats = 32962;
inline constexpr int AverageIgrams = 32922;
inline constexpr int ExportNulledSmoothedWavefront = 32979;
inline constexpr int ReadZonescanSurfaceReport = 32872;
inline constexpr int Copy3DToClipboard = 32827;

// ---- Edit menu
inline constexpr int LightProperties3D = 32777;
inline constexpr int BackgroundColour3D = 32778;
inline constexpr int ClipboardToProfile = 32873;
inline constexpr int ExportProfileToClipboard = 32874;
inline constexpr int CopyZernikeStatsToClipboard = 32877;

// ---- View menu
inline constexpr int ZernikeStats = 32828;
inline constexpr int ShadedGridOverlay = 32975;
inline constexpr int DrawProfilesOn3D = 32977;
inline constexpr int ShowOutliers = 32843;
inline constexpr int ProfileLeftAndRightAverage = 32851;
inline constexpr int ShowFoucaultProfile = 32918;
inline constexpr int EnlargeEdge = 32950;
inline constexpr int Scale = 32784;
inline constexpr int ZoomFit = 32845;
inline constexpr int ErrorMargins = 32948;
inline constexpr int LockXRotation = 32904;
inline constexpr int CalibrationIgrams = 32923;
inline constexpr int MetricRuler = 32946;
inline constexpr int InchRuler = 32945;
inline constexpr int ShowVortexDebug = 32951;
//! The Fourier road's error floor: a number of this program's own, clear of the program's
//! 32xxx block and of the settings' 33001 and 33002.
inline constexpr int ErrorEstimate = 33101;
inline constexpr int ShowTiltInfo = 32954;
inline constexpr int ExcludedAreas = 32990;

// ---- Configuration menu
inline constexpr int MirrorTestParameters = 32838;
inline constexpr int UseRed = 32819;
inline constexpr int UseGreen = 32820;
inline constexpr int UseBlue = 32821;
inline constexpr int UseAllColourChannels = 32822;
inline constexpr int SetOutlierThreshold = 32844;
inline constexpr int CalculateBathAstig = 32914;
inline constexpr int UseImageObstructionMask = 32924;
inline constexpr int RulerColour = 32929;
inline constexpr int OutsideEllipseColour = 32930;
inline constexpr int ObstructionColour = 32931;
inline constexpr int SelectedFringeColour = 32933;
inline constexpr int UnselectedFringeColour = 32934;
inline constexpr int OutlierPointsColour = 32935;
inline constexpr int SimulationSize = 32956;
inline constexpr int ContourLinesOnly = 32964;
inline constexpr int ContourLines = 32966;
inline constexpr int DefaultResizeValue = 32978;
inline constexpr int ExtendFringesPastEdge = 33001;
inline constexpr int NormaliseFringeContrast = 33002;

// ---- Fringe-tracing and image filters
inline constexpr int Gaussian3x3 = 32806;
inline constexpr int Gaussian5x5 = 32807;
inline constexpr int Gaussian7x7 = 32808;
inline constexpr int Gaussian9x9 = 32943;
inline constexpr int ContrastEnhance = 32823;
inline constexpr int Monochrome = 32824;
inline constexpr int Laplacian = 32846;
inline constexpr int Blur = 32868;
inline constexpr int Threshold = 1103;
inline constexpr int BrightnessAndContrast = 32940;
inline constexpr int RemoveOutlierFringePoints = 32842;

// ---- Transforms menu
inline constexpr int RotateInterferogram90CW = 32829;
inline constexpr int RotateFringe180 = 32833;
inline constexpr int RotateFringe90CW = 32831;
inline constexpr int RotateFringe90CCW = 32847;
inline constexpr int RotateWavefront = 32903;
inline constexpr int RotateZernike = 32953;
inline constexpr int RotateFringeFiles90CW = 32834;
inline constexpr int RotateFringeFiles180 = 32835;
inline constexpr int RotateFringeFiles90CCW = 32836;
inline constexpr int InverseFft = 32854;
inline constexpr int ResizeTo640Width = 32936;
inline constexpr int CenterAndCropToMirrorOutline = 32937;
inline constexpr int CropSameAsLastCrop = 32944;
inline constexpr int SubtractBackground = 32959;
inline constexpr int NormalizeZernikes = 32969;
inline constexpr int NormalizeWavefront = 32970;

// ---- Zernikes menu
inline constexpr int ViewTerms = 32785;
inline constexpr int WavefrontZernikes = 32915;

// ---- Toolbar
inline constexpr int WireFrameSolid3D = 32775;
inline constexpr int GreyOrColourSurface = 32783;
inline constexpr int PerspectiveOrtho = 32906;
inline constexpr int FlipViewTopToBottom = 32908;
inline constexpr int FlipViewLeftToRight = 32909;
inline constexpr int ZoomIn = 32813;
inline constexpr int ZoomOut = 32814;
inline constexpr int NextSurface = 32786;
inline constexpr int PreviousSurface = 32791;
inline constexpr int SubtractSet = 32790;
inline constexpr int RemoveZernikeFile = 32797;

// ---- Keys of the analysis view
inline constexpr int IncrementFringeOrder = 1097;
inline constexpr int DecrementFringeOrder = 1098;
inline constexpr int TraceOrOptimiseFringe = 1099;
inline constexpr int EraseFringe = 1107;
inline constexpr int InsertFringeBeforeCurrent = 1123;
inline constexpr int MergeWithPreviousFringe = 1115;
inline constexpr int OptimiseAllFringes = 32880;
inline constexpr int TraceOnModelInterferogram = 32925;
inline constexpr int EdgeMagnifier = 32939;
inline constexpr int NextMagnification = 32960;
inline constexpr int EnlargeOutline = 32859;
inline constexpr int ReduceOutline = 32860;
inline constexpr int ShiftOutlineLeft = 32861;
inline constexpr int ShiftOutlineRight = 32862;
inline constexpr int ShiftOutlineUp = 32863;
inline constexpr int ShiftOutlineDown = 32864;
inline constexpr int NumericPadMinus = 32927;

// ---- Surface presentation, FFT and sidelobe controls
inline constexpr int Show3D = 1430;
inline constexpr int Contour = 1429;
inline constexpr int Profile = 1428;
inline constexpr int Report = 1369;
inline constexpr int ZernikeBased = 1199;
inline constexpr int FftWavefront = 1200;
inline constexpr int CenterAndResizeImage = 1411;
inline constexpr int Fft = 32848;
inline constexpr int ComputeVortexSurface = 1389;
inline constexpr int InvertWavefront = 1390;
inline constexpr int ComputeSidelobeSurface = 32853;
inline constexpr int CircleSidelobeFilter = 1305;
inline constexpr int HalfPlaneSidelobeFilter = 1306;
inline constexpr int ViewUnwrapErrors = 1444;
inline constexpr int SwitchSidelobes = 1348;

// ---- Surface panel
inline constexpr int AutoScale = 1187;
inline constexpr int UnitsNm = 1147;
inline constexpr int UnitsWaves = 1148;
inline constexpr int SurfaceMode = 1236;
inline constexpr int GreyLimit3D = 32898;
inline constexpr int AllSurfacesAndContours = 32894;
inline constexpr int ProfileAll = 1162;
inline constexpr int Profile16 = 1296;
inline constexpr int ClearKnifeProfiles = 1191;
inline constexpr int ZernikeSmoothing = 1431;
inline constexpr int ApplyLowPass = 1285;

// ---- Outline (ellipse) and manual sidelobe panels
inline constexpr int OutsideEllipse = 1197;
inline constexpr int Obstructions = 1198;
inline constexpr int SetEllipsePoints = 1096;
inline constexpr int EraseEllipse = 1100;
inline constexpr int CenterAndEdge = 1150;
inline constexpr int EdgeAndEdge = 1151;
inline constexpr int CenterEllipse = 1278;
inline constexpr int Rulers = 1361;
inline constexpr int Filter = 1106;  // the filter button of the ellipse and fringe panels
inline constexpr int DoFringes = 1111;
inline constexpr int EditEllipse = 1112;
inline constexpr int ManualSidelobeSelection = 1410;
inline constexpr int LeaveManualSidelobes = 1419;

// ---- Fringe panel
inline constexpr int DeleteAllFringes = 1192;
inline constexpr int Fringes = 1105;
inline constexpr int DarkFringes = 1109;
inline constexpr int LightFringes = 1110;
inline constexpr int BothFringes = 1125;
inline constexpr int UndoFringe = 1128;
inline constexpr int RedoFringe = 1129;
inline constexpr int DeleteCurrentFringe = 1124;
inline constexpr int SearchForFringes = 1127;
inline constexpr int CalculateZernikes = 1117;

// ---- Simulation and star-test panels
inline constexpr int SimulatedIgram = 1332;
inline constexpr int SimulationNullSpherical = 1333;
inline constexpr int UseObstructionMask = 1341;
inline constexpr int Foucault = 1233;
inline constexpr int Ronchi = 1234;
inline constexpr int KnifeMask = 1338;
inline constexpr int StarTest = 1238;
inline constexpr int Psf3D = 1243;
inline constexpr int StarTestApply = 1329;
inline constexpr int StarTestExit = 1337;

// ---- Zernike-list and wavefront-list panels
inline constexpr int AverageZernikeSets = 1320;
inline constexpr int DeleteZernikeSets = 1321;
inline constexpr int SelectAllZernikeSets = 1323;
inline constexpr int SelectNoZernikeSets = 1324;
inline constexpr int PreviousListEntry = 1252;  // the previous arrow of both list panels
inline constexpr int NextZernikeSet = 1251;
inline constexpr int NextWavefront = 1253;
inline constexpr int AverageWavefronts = 1325;
inline constexpr int SelectAllWavefronts = 1326;
inline constexpr int SelectNoWavefronts = 1250;
inline constexpr int DeleteWavefronts = 1336;

// ---- Interferogram panel
inline constexpr int ClearHistory = 1315;

// ---- Excluded-areas panel
inline constexpr int ApplyRegionsToWavefront = 1003;
inline constexpr int PreviousRegion = 1507;
inline constexpr int NextRegion = 1459;
inline constexpr int RemoveRegion = 1508;
inline constexpr int CircleRegion = 1511;
inline constexpr int PolygonRegion = 1512;
inline constexpr int EndCurrentArea = 1509;
inline constexpr int CancelArea = 1514;
inline constexpr int LoadRegions = 1515;
inline constexpr int SaveRegions = 1516;

// ---- Panel controls that are not commands: groups, edits, spins, sliders, labels, lists
inline constexpr int ColourScaleGroup = 1235;
inline constexpr int ColourScaleEdit = 1375;
inline constexpr int ColourScaleSpin = 1374;
inline constexpr int ScaleOffsetLabel = 1342;
inline constexpr int ScaleOffsetSpin = 1257;
inline constexpr int DefocusLabel = 1359;
inline constexpr int DefocusSpin = 1330;
inline constexpr int DefocusText = 1358;
inline constexpr int SmoothingGroup = 1282;
inline constexpr int LowPassGroup = 1438;
inline constexpr int LowPassEdit = 1271;
inline constexpr int LowPassSpin = 1275;
inline constexpr int IgnoreEdgeGroup = 1388;
inline constexpr int EdgeOutsideLabel = 1387;
inline constexpr int EdgeOutsideEdit = 1412;
inline constexpr int EdgeOutsideSpin = 1384;
inline constexpr int EdgeCenterLabel = 1386;
inline constexpr int EdgeCenterEdit = 1413;
inline constexpr int EdgeCenterSpin = 1385;
inline constexpr int OutlineText = 1146;
inline constexpr int FftOutlineHint = 1154;
inline constexpr int SpikeMaskEdit = 1391;
inline constexpr int SpikeMaskSpin = 1380;
inline constexpr int UnwrapErrorsEdit = 1443;
inline constexpr int VortexDebugGroup = 1422;
inline constexpr int VortexIm = 1396;
inline constexpr int VortexIm2 = 1392;
inline constexpr int VortexFdom = 1393;
inline constexpr int VortexFdom2 = 1394;
inline constexpr int VortexOrient = 1395;
inline constexpr int VortexFdom3 = 1401;
inline constexpr int VortexWrapped = 1402;
inline constexpr int SmoothOrientationSlider = 1400;
inline constexpr int SmoothOrientationLabel = 1283;
inline constexpr int SidelobeHint = 1156;
inline constexpr int StarTestDefocus = 1330;  // the star-test edit: the same number as DefocusSpin
inline constexpr int FocusedEnlargement = 1347;
inline constexpr int StarTestGamma = 1331;

// ---- Knife/grid panel (its simulations are not part of the program yet)
inline constexpr int KnifeApply = 1256;
inline constexpr int UseCalculatedConic = 1260;
inline constexpr int UseConicConstant = 1259;
inline constexpr int ConicConstant = 1261;
inline constexpr int MovingSource = 1264;
inline constexpr int KnifeZones = 1339;
inline constexpr int KnifeNullSpherical = 1352;
inline constexpr int RonchiLpi = 1225;
inline constexpr int RonchiLpmm = 1226;
inline constexpr int RonchiSpacing = 1223;
inline constexpr int WhiteCenter =
    1003;  // the knife panel's check box: the same number as ApplyRegionsToWavefront
inline constexpr int Enlarge1X = 1288;
inline constexpr int Enlarge2X = 1289;
inline constexpr int Enlarge3X = 1290;
inline constexpr int OffsetFromRocLabel = 1165;
inline constexpr int OffsetFromRocSpin = 1163;
inline constexpr int OffsetFromRocEdit = 1164;
inline constexpr int OffsetFromRocFineSpin = 1168;
inline constexpr int KnifeMillimetres = 1242;
inline constexpr int LateralPositionLabel = 1231;
inline constexpr int LateralPositionSpin = 1230;
inline constexpr int LateralPositionEdit = 1263;
inline constexpr int KnifeOnLeft = 1286;
inline constexpr int KnifeOnRight = 1287;
inline constexpr int SlitWidthLabel = 1291;
inline constexpr int SlitWidthText = 1292;
inline constexpr int SlitWidthSpin = 1293;
inline constexpr int KnifeMetricRuler = 1353;
inline constexpr int KnifeInchRuler = 1354;
inline constexpr int ShowNull = 1166;
inline constexpr int MultipleImages = 1340;
inline constexpr int KnifeGamma = 1376;

// ---- List boxes and the loupe
inline constexpr int HistoryList = 1318;
inline constexpr int ZernikeList = 1319;
inline constexpr int WavefrontList = 1334;
inline constexpr int Magnifier = 1481;

// ---- Inputs of the window and the view ------------------------------------------------
// Not program command numbers (those are all below 65536): the tab strip, opening a
// picture, the mouse on the picture and on the spectrum, the view's timers and the terms
// dialogs' "apply" hand their input to the catalogue under these names, so that its
// requirements and its busy gate cover them as they cover the commands.
namespace input {
inline constexpr int kFirst = 0x10000;
inline constexpr int SelectTab = kFirst + 1;            // Value(tab index)
inline constexpr int OpenPicture = kFirst + 2;          // the open-file dialog
inline constexpr int OpenRecentPicture = kFirst + 3;    // Text(path)
inline constexpr int PictureLeftButton = kFirst + 4;    // Point(x, y) on the interferogram
inline constexpr int PictureRightButton = kFirst + 5;   // Point(x, y)
inline constexpr int SpectrumLeftButton = kFirst + 6;   // Point(x, y) on the spectrum
inline constexpr int SpectrumRightButton = kFirst + 7;  // Point(x, y)
inline constexpr int Timer = kFirst + 8;                // Value(app::DeferredAction)
inline constexpr int ApplyTerms = kFirst + 9;           // a terms dialog changed its terms
}  // namespace input

}  // namespace qm::app::cmd
