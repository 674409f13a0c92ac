// The material classes of the tables in id order, as X-macro lists of
// X(id, class_name, flags); ids 1 to 145 hold three to five men, 146 to 440 six.
#pragma once

// Ids run in list order and must match each entry's index in tablebase_classes, whose entry 0 is
// kk, so inserting a class renumbers every later one. Names give the stronger side first, each
// side's men from heaviest to lightest. The groups are: 1 to 5, one man against a bare king; 6 to
// 20, one man each; 21 to 35, two men against a bare king; 36 to 110, two men against one, five
// defenders per pair; 111 to 145, three men against a bare king. TB_SYMMETRIC marks knkn, kbkb,
// krkr and kqkq, but not kpkp. No class here is TB_16BIT or TB_SPLIT.
#define TB_CLASSES_UP_TO_FIVE_MEN(X) \
    X(1, kpk, 0) \
    X(2, knk, 0) \
    X(3, kbk, 0) \
    X(4, krk, 0) \
    X(5, kqk, 0) \
    X(6, kpkp, 0) \
    X(7, knkp, 0) \
    X(8, knkn, TB_SYMMETRIC) \
    X(9, kbkp, 0) \
    X(10, kbkn, 0) \
    X(11, kbkb, TB_SYMMETRIC) \
    X(12, krkp, 0) \
    X(13, krkn, 0) \
    X(14, krkb, 0) \
    X(15, krkr, TB_SYMMETRIC) \
    X(16, kqkp, 0) \
    X(17, kqkn, 0) \
    X(18, kqkb, 0) \
    X(19, kqkr, 0) \
    X(20, kqkq, TB_SYMMETRIC) \
    X(21, kppk, 0) \
    X(22, knpk, 0) \
    X(23, knnk, 0) \
    X(24, kbpk, 0) \
    X(25, kbnk, 0) \
    X(26, kbbk, 0) \
    X(27, krpk, 0) \
    X(28, krnk, 0) \
    X(29, krbk, 0) \
    X(30, krrk, 0) \
    X(31, kqpk, 0) \
    X(32, kqnk, 0) \
    X(33, kqbk, 0) \
    X(34, kqrk, 0) \
    X(35, kqqk, 0) \
    X(36, kppkp, 0) \
    X(37, kppkn, 0) \
    X(38, kppkb, 0) \
    X(39, kppkr, 0) \
    X(40, kppkq, 0) \
    X(41, knpkp, 0) \
    X(42, knpkn, 0) \
    X(43, knpkb, 0) \
    X(44, knpkr, 0) \
    X(45, knpkq, 0) \
    X(46, knnkp, 0) \
    X(47, knnkn, 0) \
    X(48, knnkb, 0) \
    X(49, knnkr, 0) \
    X(50, knnkq, 0) \
    X(51, kbpkp, 0) \
    X(52, kbpkn, 0) \
    X(53, kbpkb, 0) \
    X(54, kbpkr, 0) \
    X(55, kbpkq, 0) \
    X(56, kbnkp, 0) \
    X(57, kbnkn, 0) \
    X(58, kbnkb, 0) \
    X(59, kbnkr, 0) \
    X(60, kbnkq, 0) \
    X(61, kbbkp, 0) \
    X(62, kbbkn, 0) \
    X(63, kbbkb, 0) \
    X(64, kbbkr, 0) \
    X(65, kbbkq, 0) \
    X(66, krpkp, 0) \
    X(67, krpkn, 0) \
    X(68, krpkb, 0) \
    X(69, krpkr, 0) \
    X(70, krpkq, 0) \
    X(71, krnkp, 0) \
    X(72, krnkn, 0) \
    X(73, krnkb, 0) \
    X(74, krnkr, 0) \
    X(75, krnkq, 0) \
    X(76, krbkp, 0) \
    X(77, krbkn, 0) \
    X(78, krbkb, 0) \
    X(79, krbkr, 0) \
    X(80, krbkq, 0) \
    X(81, krrkp, 0) \
    X(82, krrkn, 0) \
    X(83, krrkb, 0) \
    X(84, krrkr, 0) \
    X(85, krrkq, 0) \
    X(86, kqpkp, 0) \
    X(87, kqpkn, 0) \
    X(88, kqpkb, 0) \
    X(89, kqpkr, 0) \
    X(90, kqpkq, 0) \
    X(91, kqnkp, 0) \
    X(92, kqnkn, 0) \
    X(93, kqnkb, 0) \
    X(94, kqnkr, 0) \
    X(95, kqnkq, 0) \
    X(96, kqbkp, 0) \
    X(97, kqbkn, 0) \
    X(98, kqbkb, 0) \
    X(99, kqbkr, 0) \
    X(100, kqbkq, 0) \
    X(101, kqrkp, 0) \
    X(102, kqrkn, 0) \
    X(103, kqrkb, 0) \
    X(104, kqrkr, 0) \
    X(105, kqrkq, 0) \
    X(106, kqqkp, 0) \
    X(107, kqqkn, 0) \
    X(108, kqqkb, 0) \
    X(109, kqqkr, 0) \
    X(110, kqqkq, 0) \
    X(111, kpppk, 0) \
    X(112, knppk, 0) \
    X(113, knnpk, 0) \
    X(114, knnnk, 0) \
    X(115, kbppk, 0) \
    X(116, kbnpk, 0) \
    X(117, kbnnk, 0) \
    X(118, kbbpk, 0) \
    X(119, kbbnk, 0) \
    X(120, kbbbk, 0) \
    X(121, krppk, 0) \
    X(122, krnpk, 0) \
    X(123, krnnk, 0) \
    X(124, krbpk, 0) \
    X(125, krbnk, 0) \
    X(126, krbbk, 0) \
    X(127, krrpk, 0) \
    X(128, krrnk, 0) \
    X(129, krrbk, 0) \
    X(130, krrrk, 0) \
    X(131, kqppk, 0) \
    X(132, kqnpk, 0) \
    X(133, kqnnk, 0) \
    X(134, kqbpk, 0) \
    X(135, kqbnk, 0) \
    X(136, kqbbk, 0) \
    X(137, kqrpk, 0) \
    X(138, kqrnk, 0) \
    X(139, kqrbk, 0) \
    X(140, kqrrk, 0) \
    X(141, kqqpk, 0) \
    X(142, kqqnk, 0) \
    X(143, kqqbk, 0) \
    X(144, kqqrk, 0) \
    X(145, kqqqk, 0)

// The ids continue from 145 to 440 in these groups: 146 to 200, two against two without pawns; 201
// to 265, two against two with a pawn; 266 to 329, three men against one piece, grouped by the
// defender n, b, r, q; 330 to 345, three different pieces against one; 346 to 440, three men with
// a pawn against one man, grouped by the defender. Against a lone pawn all 35 triples appear;
// against n, b, r or q, only the 15 that hold a pawn. TB_SPLIT sides are stored in extents of 2^31
// bytes, and extent_count derives their number from the count.
#define TB_SIX_MAN_CLASSES(X) \
    X(146, knnknn, TB_SYMMETRIC) \
    X(147, kbnknn, 0) \
    X(148, kbbknn, 0) \
    X(149, kbbkbn, 0) \
    X(150, kbbkbb, TB_SYMMETRIC) \
    X(151, krnknn, TB_16BIT) \
    X(152, krnkbb, TB_16BIT) \
    X(153, krbknn, TB_16BIT) \
    X(154, krbkbb, 0) \
    X(155, krrknn, 0) \
    X(156, krrkbn, 0) \
    X(157, krrkbb, 0) \
    X(158, krrkrn, 0) \
    X(159, krrkrb, 0) \
    X(160, krrkrr, TB_SYMMETRIC) \
    X(161, kqnknn, 0) \
    X(162, kqnkbb, 0) \
    X(163, kqnkrr, TB_16BIT) \
    X(164, kqbknn, 0) \
    X(165, kqbkbb, 0) \
    X(166, kqbkrr, 0) \
    X(167, kqrknn, 0) \
    X(168, kqrkbb, 0) \
    X(169, kqrkrr, 0) \
    X(170, kqqknn, 0) \
    X(171, kqqkbn, 0) \
    X(172, kqqkbb, 0) \
    X(173, kqqkrn, 0) \
    X(174, kqqkrb, 0) \
    X(175, kqqkrr, 0) \
    X(176, kqqkqn, 0) \
    X(177, kqqkqb, 0) \
    X(178, kqqkqr, 0) \
    X(179, kqqkqq, TB_SYMMETRIC) \
    X(180, kbnkbn, TB_SYMMETRIC) \
    X(181, krnkrn, TB_SYMMETRIC) \
    X(182, krbkrb, TB_SYMMETRIC) \
    X(183, kqnkqn, TB_SYMMETRIC) \
    X(184, kqbkqb, TB_SYMMETRIC) \
    X(185, kqrkqr, TB_SYMMETRIC) \
    X(186, krnkbn, TB_16BIT | TB_SPLIT) \
    X(187, krbkbn, TB_SPLIT) \
    X(188, krbkrn, 0) \
    X(189, kqnkbn, 0) \
    X(190, kqnkrn, TB_SPLIT) \
    X(191, kqnkrb, TB_SPLIT) \
    X(192, kqbkbn, 0) \
    X(193, kqbkrn, TB_SPLIT) \
    X(194, kqbkrb, TB_SPLIT) \
    X(195, kqbkqn, 0) \
    X(196, kqrkbn, 0) \
    X(197, kqrkrn, 0) \
    X(198, kqrkrb, 0) \
    X(199, kqrkqn, 0) \
    X(200, kqrkqb, 0) \
    X(201, kppkpp, TB_SYMMETRIC | TB_16BIT) \
    X(202, knpkpp, TB_16BIT | TB_SPLIT) \
    X(203, knpknp, TB_SYMMETRIC | TB_16BIT | TB_SPLIT) \
    X(204, knnkpp, TB_16BIT) \
    X(205, knnknp, TB_16BIT | TB_SPLIT) \
    X(206, kbpkpp, TB_16BIT | TB_SPLIT) \
    X(207, kbpknp, TB_16BIT | TB_SPLIT) \
    X(208, kbpknn, TB_16BIT | TB_SPLIT) \
    X(209, kbpkbp, TB_SYMMETRIC | TB_16BIT | TB_SPLIT) \
    X(210, kbnkpp, TB_16BIT | TB_SPLIT) \
    X(211, kbnknp, TB_16BIT | TB_SPLIT) \
    X(212, kbnkbp, TB_16BIT | TB_SPLIT) \
    X(213, kbbkpp, TB_16BIT) \
    X(214, kbbknp, TB_16BIT | TB_SPLIT) \
    X(215, kbbkbp, TB_SPLIT) \
    X(216, krpkpp, TB_16BIT | TB_SPLIT) \
    X(217, krpknp, TB_16BIT | TB_SPLIT) \
    X(218, krpknn, TB_16BIT | TB_SPLIT) \
    X(219, krpkbp, TB_16BIT | TB_SPLIT) \
    X(220, krpkbn, TB_16BIT | TB_SPLIT) \
    X(221, krpkbb, TB_16BIT | TB_SPLIT) \
    X(222, krpkrp, TB_SYMMETRIC | TB_SPLIT) \
    X(223, krnkpp, TB_16BIT | TB_SPLIT) \
    X(224, krnknp, TB_16BIT | TB_SPLIT) \
    X(225, krnkbp, TB_16BIT | TB_SPLIT) \
    X(226, krnkrp, TB_SPLIT) \
    X(227, krbkpp, TB_16BIT | TB_SPLIT) \
    X(228, krbknp, TB_16BIT | TB_SPLIT) \
    X(229, krbkbp, TB_16BIT | TB_SPLIT) \
    X(230, krbkrp, TB_SPLIT) \
    X(231, krrkpp, TB_16BIT) \
    X(232, krrknp, TB_16BIT | TB_SPLIT) \
    X(233, krrkbp, TB_SPLIT) \
    X(234, krrkrp, TB_SPLIT) \
    X(235, kqpkpp, TB_16BIT | TB_SPLIT) \
    X(236, kqpknp, TB_SPLIT) \
    X(237, kqpknn, TB_SPLIT) \
    X(238, kqpkbp, TB_16BIT | TB_SPLIT) \
    X(239, kqpkbn, TB_SPLIT) \
    X(240, kqpkbb, TB_SPLIT) \
    X(241, kqpkrp, TB_16BIT | TB_SPLIT) \
    X(242, kqpkrn, TB_SPLIT) \
    X(243, kqpkrb, TB_16BIT | TB_SPLIT) \
    X(244, kqpkrr, TB_16BIT | TB_SPLIT) \
    X(245, kqpkqp, TB_SYMMETRIC | TB_16BIT | TB_SPLIT) \
    X(246, kqnkpp, TB_16BIT | TB_SPLIT) \
    X(247, kqnknp, TB_SPLIT) \
    X(248, kqnkbp, TB_SPLIT) \
    X(249, kqnkrp, TB_16BIT | TB_SPLIT) \
    X(250, kqnkqp, TB_SPLIT) \
    X(251, kqbkpp, TB_SPLIT) \
    X(252, kqbknp, TB_SPLIT) \
    X(253, kqbkbp, TB_SPLIT) \
    X(254, kqbkrp, TB_SPLIT) \
    X(255, kqbkqp, TB_SPLIT) \
    X(256, kqrkpp, TB_SPLIT) \
    X(257, kqrknp, TB_SPLIT) \
    X(258, kqrkbp, TB_SPLIT) \
    X(259, kqrkrp, TB_SPLIT) \
    X(260, kqrkqp, TB_SPLIT) \
    X(261, kqqkpp, 0) \
    X(262, kqqknp, TB_SPLIT) \
    X(263, kqqkbp, TB_SPLIT) \
    X(264, kqqkrp, TB_SPLIT) \
    X(265, kqqkqp, TB_SPLIT) \
    X(266, knnnkn, 0) \
    X(267, kbnnkn, 0) \
    X(268, kbbnkn, 0) \
    X(269, kbbbkn, 0) \
    X(270, krnnkn, 0) \
    X(271, krbbkn, 0) \
    X(272, krrnkn, 0) \
    X(273, krrbkn, 0) \
    X(274, krrrkn, 0) \
    X(275, kqnnkn, 0) \
    X(276, kqbbkn, 0) \
    X(277, kqrrkn, 0) \
    X(278, kqqnkn, 0) \
    X(279, kqqbkn, 0) \
    X(280, kqqrkn, 0) \
    X(281, kqqqkn, 0) \
    X(282, knnnkb, 0) \
    X(283, kbnnkb, 0) \
    X(284, kbbnkb, 0) \
    X(285, kbbbkb, 0) \
    X(286, krnnkb, 0) \
    X(287, krbbkb, 0) \
    X(288, krrnkb, 0) \
    X(289, krrbkb, 0) \
    X(290, krrrkb, 0) \
    X(291, kqnnkb, 0) \
    X(292, kqbbkb, 0) \
    X(293, kqrrkb, 0) \
    X(294, kqqnkb, 0) \
    X(295, kqqbkb, 0) \
    X(296, kqqrkb, 0) \
    X(297, kqqqkb, 0) \
    X(298, knnnkr, 0) \
    X(299, kbnnkr, 0) \
    X(300, kbbnkr, 0) \
    X(301, kbbbkr, 0) \
    X(302, krnnkr, 0) \
    X(303, krbbkr, 0) \
    X(304, krrnkr, 0) \
    X(305, krrbkr, 0) \
    X(306, krrrkr, 0) \
    X(307, kqnnkr, 0) \
    X(308, kqbbkr, 0) \
    X(309, kqrrkr, 0) \
    X(310, kqqnkr, 0) \
    X(311, kqqbkr, 0) \
    X(312, kqqrkr, 0) \
    X(313, kqqqkr, 0) \
    X(314, knnnkq, 0) \
    X(315, kbnnkq, 0) \
    X(316, kbbnkq, 0) \
    X(317, kbbbkq, 0) \
    X(318, krnnkq, 0) \
    X(319, krbbkq, 0) \
    X(320, krrnkq, 0) \
    X(321, krrbkq, 0) \
    X(322, krrrkq, 0) \
    X(323, kqnnkq, 0) \
    X(324, kqbbkq, 0) \
    X(325, kqrrkq, 0) \
    X(326, kqqnkq, 0) \
    X(327, kqqbkq, 0) \
    X(328, kqqrkq, 0) \
    X(329, kqqqkq, 0) \
    X(330, krbnkn, 0) \
    X(331, kqbnkn, 0) \
    X(332, kqrnkn, 0) \
    X(333, kqrbkn, 0) \
    X(334, krbnkb, 0) \
    X(335, kqbnkb, 0) \
    X(336, kqrnkb, 0) \
    X(337, kqrbkb, 0) \
    X(338, krbnkr, 0) \
    X(339, kqbnkr, 0) \
    X(340, kqrnkr, 0) \
    X(341, kqrbkr, 0) \
    X(342, krbnkq, 0) \
    X(343, kqbnkq, TB_SPLIT) \
    X(344, kqrnkq, 0) \
    X(345, kqrbkq, 0) \
    X(346, kpppkp, 0) \
    X(347, knppkp, TB_16BIT | TB_SPLIT) \
    X(348, knnpkp, TB_SPLIT) \
    X(349, knnnkp, 0) \
    X(350, kbppkp, TB_16BIT | TB_SPLIT) \
    X(351, kbnpkp, TB_16BIT | TB_SPLIT) \
    X(352, kbnnkp, TB_SPLIT) \
    X(353, kbbpkp, TB_16BIT | TB_SPLIT) \
    X(354, kbbnkp, TB_SPLIT) \
    X(355, kbbbkp, 0) \
    X(356, krppkp, TB_SPLIT) \
    X(357, krnpkp, TB_16BIT | TB_SPLIT) \
    X(358, krnnkp, TB_SPLIT) \
    X(359, krbpkp, TB_16BIT | TB_SPLIT) \
    X(360, krbnkp, TB_SPLIT) \
    X(361, krbbkp, TB_SPLIT) \
    X(362, krrpkp, TB_16BIT | TB_SPLIT) \
    X(363, krrnkp, TB_SPLIT) \
    X(364, krrbkp, TB_SPLIT) \
    X(365, krrrkp, 0) \
    X(366, kqppkp, TB_16BIT | TB_SPLIT) \
    X(367, kqnpkp, TB_16BIT | TB_SPLIT) \
    X(368, kqnnkp, TB_SPLIT) \
    X(369, kqbpkp, TB_16BIT | TB_SPLIT) \
    X(370, kqbnkp, TB_SPLIT) \
    X(371, kqbbkp, TB_SPLIT) \
    X(372, kqrpkp, TB_SPLIT) \
    X(373, kqrnkp, TB_SPLIT) \
    X(374, kqrbkp, TB_SPLIT) \
    X(375, kqrrkp, TB_SPLIT) \
    X(376, kqqpkp, TB_SPLIT) \
    X(377, kqqnkp, TB_SPLIT) \
    X(378, kqqbkp, TB_SPLIT) \
    X(379, kqqrkp, TB_SPLIT) \
    X(380, kqqqkp, 0) \
    X(381, kpppkn, 0) \
    X(382, knppkn, TB_SPLIT) \
    X(383, knnpkn, TB_SPLIT) \
    X(384, kbppkn, TB_SPLIT) \
    X(385, kbnpkn, TB_SPLIT) \
    X(386, kbbpkn, TB_SPLIT) \
    X(387, krppkn, TB_SPLIT) \
    X(388, krnpkn, TB_SPLIT) \
    X(389, krbpkn, TB_SPLIT) \
    X(390, krrpkn, TB_SPLIT) \
    X(391, kqppkn, TB_SPLIT) \
    X(392, kqnpkn, TB_SPLIT) \
    X(393, kqbpkn, TB_SPLIT) \
    X(394, kqrpkn, TB_SPLIT) \
    X(395, kqqpkn, TB_SPLIT) \
    X(396, kpppkb, 0) \
    X(397, knppkb, TB_SPLIT) \
    X(398, knnpkb, TB_SPLIT) \
    X(399, kbppkb, TB_SPLIT) \
    X(400, kbnpkb, TB_SPLIT) \
    X(401, kbbpkb, TB_SPLIT) \
    X(402, krppkb, TB_SPLIT) \
    X(403, krnpkb, TB_SPLIT) \
    X(404, krbpkb, TB_SPLIT) \
    X(405, krrpkb, TB_SPLIT) \
    X(406, kqppkb, TB_SPLIT) \
    X(407, kqnpkb, TB_SPLIT) \
    X(408, kqbpkb, TB_SPLIT) \
    X(409, kqrpkb, TB_SPLIT) \
    X(410, kqqpkb, TB_SPLIT) \
    X(411, kpppkr, 0) \
    X(412, knppkr, TB_SPLIT) \
    X(413, knnpkr, TB_SPLIT) \
    X(414, kbppkr, TB_16BIT | TB_SPLIT) \
    X(415, kbnpkr, TB_16BIT | TB_SPLIT) \
    X(416, kbbpkr, TB_16BIT | TB_SPLIT) \
    X(417, krppkr, TB_SPLIT) \
    X(418, krnpkr, TB_SPLIT) \
    X(419, krbpkr, TB_SPLIT) \
    X(420, krrpkr, TB_SPLIT) \
    X(421, kqppkr, TB_SPLIT) \
    X(422, kqnpkr, TB_SPLIT) \
    X(423, kqbpkr, TB_SPLIT) \
    X(424, kqrpkr, TB_SPLIT) \
    X(425, kqqpkr, TB_SPLIT) \
    X(426, kpppkq, TB_16BIT) \
    X(427, knppkq, TB_16BIT | TB_SPLIT) \
    X(428, knnpkq, TB_SPLIT) \
    X(429, kbppkq, TB_16BIT | TB_SPLIT) \
    X(430, kbnpkq, TB_16BIT | TB_SPLIT) \
    X(431, kbbpkq, TB_16BIT | TB_SPLIT) \
    X(432, krppkq, TB_16BIT | TB_SPLIT) \
    X(433, krnpkq, TB_16BIT | TB_SPLIT) \
    X(434, krbpkq, TB_16BIT | TB_SPLIT) \
    X(435, krrpkq, TB_16BIT | TB_SPLIT) \
    X(436, kqppkq, TB_16BIT | TB_SPLIT) \
    X(437, kqnpkq, TB_16BIT | TB_SPLIT) \
    X(438, kqbpkq, TB_16BIT | TB_SPLIT) \
    X(439, kqrpkq, TB_16BIT | TB_SPLIT) \
    X(440, kqqpkq, TB_SPLIT)
